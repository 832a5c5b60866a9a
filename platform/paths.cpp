#include "platform/paths.h"

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/directory_scan.h"
#include "platform/files.h"
#include "platform/text_trim.h"

namespace vantrel {
namespace {

bool EntryExists(const QString& hostPath) {
  struct stat st;
  return ::lstat(QFile::encodeName(hostPath).constData(), &st) == 0;
}

bool IsDir(const QString& hostPath) {
  struct stat st;
  return ::stat(QFile::encodeName(hostPath).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name under which `name` exists in the folder `dir`, whatever its case;
// empty when there is none. The exact spelling wins; among other spellings
// the first in code-point order, whatever order the folder lists them in.
// A name that is not there costs one lstat and one pass over the folder.
QString FindEntry(const QString& dir, const QString& name) {
  if (EntryExists(dir + '/' + name)) return name;
  const CaseBlindName wanted(name);
  std::string found;
  bool any = false;
  ScanDirectory(dir, [&](std::string_view entry, EntryKind) {
    if (wanted.Matches(entry) && (!any || entry < found)) {
      found.assign(entry);
      any = true;
    }
    return true;
  });
  return any ? QFile::decodeName(QByteArray(found.data(), static_cast<qsizetype>(found.size()))) : QString();
}

bool IsAsciiLetter(QChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The folder ".." may not climb above for a relative path resolved against
// `base`: the drive folder under the prefix, or "/" for a base outside it.
QString ClimbLimitOf(const QString& base, const QString& prefix) {
  if (base == prefix) return prefix;
  if (!base.startsWith(prefix + '/')) return QStringLiteral("/");
  const int slash = base.indexOf('/', prefix.size() + 1);
  return slash < 0 ? base : base.left(slash);
}

}  // namespace

QString Prefix() {
  const QByteArray env = qgetenv("VANTREL_PREFIX");
  if (!env.isEmpty()) return QDir::cleanPath(QFile::decodeName(env));
  return QDir::homePath() + "/.local/share/vantrel";
}

QString WindowsDirectory() { return Prefix() + "/c/windows"; }

QString MapWindowsPath(const QString& path, const QString& baseDir) {
  if (path.startsWith('/')) return QDir::cleanPath(path);

  const QString prefix = Prefix();
  QString rest = path;
  rest.replace('\\', '/');

  QString start;  // host folder the components are taken from
  QString limit;  // ".." may not climb above it
  if (rest.size() >= 2 && rest[1] == ':' && IsAsciiLetter(rest[0])) {
    start = prefix + '/' + rest[0].toLower();
    limit = start;
    rest = rest.mid(2);  // "C:x" is taken as "C:\x"
  } else if (rest.startsWith('/')) {
    start = prefix + "/c";
    limit = start;
  } else {
    start = QDir::cleanPath(baseDir.isEmpty() ? prefix + "/c" : baseDir);
    limit = ClimbLimitOf(start, prefix);
  }

  // Each step remembers whether it exists, so ".." knows whether the folder
  // it returns to can still be searched.
  struct Step {
    QString host;
    bool exists;
  };
  std::vector<Step> steps;
  steps.push_back({start, true});  // a missing start folder simply finds nothing

  const QStringList parts = rest.split('/', Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      if (steps.size() > 1) {
        steps.pop_back();
        continue;
      }
      // Above the starting folder: allowed only while it stays within limit.
      const QString here = steps.back().host;
      if (here == limit || here == QLatin1String("/")) return QString();
      const QString parent = QFileInfo(here).path();
      if (!(parent == limit || parent.startsWith(limit == "/" ? limit : limit + '/'))) return QString();
      steps.back() = {parent, IsDir(parent)};
      continue;
    }
    const Step& last = steps.back();
    const QString dirPrefix = last.host == QLatin1String("/") ? QString() : last.host;
    QString found;
    if (last.exists) found = FindEntry(last.host, part);
    if (found.isEmpty()) {
      steps.push_back({dirPrefix + '/' + part, false});
    } else {
      steps.push_back({dirPrefix + '/' + found, true});
    }
  }
  return steps.back().host;
}

QString FolderHostPath(const QString& dir) {
  if (TrimText(dir).isEmpty()) return {};
  return MapWindowsPath(dir);
}

QString EnsureFolder(const QString& dir) {
  const QString host = FolderHostPath(dir);
  if (host.isEmpty()) return {};
  return MakeFolders(host) ? host : QString();
}

CurrentDirectory::CurrentDirectory() : path_(Prefix() + "/c") {}

bool CurrentDirectory::Set(const QString& dir) {
  const QString host = MapWindowsPath(dir, path_);
  if (host.isEmpty() || !IsDir(host)) return false;
  path_ = host;
  return true;
}

QString CurrentDirectory::Resolve(const QString& name) const { return MapWindowsPath(name, path_); }

}  // namespace vantrel
