#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace vantrel {

QString Prefix() {
  const QByteArray env = qgetenv("VANTREL_PREFIX");
  if (!env.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(env));
  return QDir::homePath() + "/.local/share/vantrel";
}

QString WindowsDirectory() { return Prefix() + "/c/windows"; }

QString MapWindowsPath(const QString& path, const QString& baseDir) {
  // Placeholder: completed with the path mapping.
  if (path.startsWith('/')) return QDir::cleanPath(path);
  QString p = path;
  p.replace('\\', '/');
  if (p.size() >= 2 && p[1] == ':') return QDir::cleanPath(Prefix() + "/" + p[0].toLower() + "/" + p.mid(2));
  if (p.startsWith('/')) return QDir::cleanPath(Prefix() + "/c" + p);
  return QDir::cleanPath((baseDir.isEmpty() ? Prefix() + "/c" : baseDir) + "/" + p);
}

CurrentDirectory::CurrentDirectory() : path_(Prefix() + "/c") {}

bool CurrentDirectory::Set(const QString& dir) {
  const QString host = MapWindowsPath(dir, path_);
  if (host.isEmpty() || !QFileInfo(host).isDir()) return false;
  path_ = host;
  return true;
}

QString CurrentDirectory::Resolve(const QString& name) const { return MapWindowsPath(name, path_); }

}  // namespace vantrel
