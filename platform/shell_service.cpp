/*
 * Hands documents and programs to the desktop through one process-wide ShellService, which tests
 * can swap for a recorder. DocumentUrl decides whether a text is a URL or a path, and both
 * OpenDocument implementations go through it, so a recorded URL is the one the desktop service
 * would open.
 */
#include "platform/shell_service.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "platform/paths.h"

namespace vantrel {

QUrl DocumentUrl(const QString& pathOrUrl) {
  if (pathOrUrl.isEmpty()) return QUrl();
  // One letter before the colon is a drive ("C:\..."), not a scheme.
  static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  // TolerantMode accepts a URL as typed, with spaces or other unencoded characters.
  if (kScheme.match(pathOrUrl).hasMatch()) return QUrl(pathOrUrl, QUrl::TolerantMode);
  return QUrl::fromLocalFile(MapWindowsPath(pathOrUrl));
}

QString SiblingProgramPath(const QString& name) {
  // Backslashes become slashes first, so QFileInfo finds the file name of a Windows path too:
  // "C:\Prog\Vantrel16.exe" gives Vantrel16.
  QString file = QFileInfo(QString(name).replace('\\', '/')).fileName();
  if (file.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) file.chop(4);
  return QCoreApplication::applicationDirPath() + '/' + file;
}

bool DesktopShellService::OpenDocument(const QString& pathOrUrl) {
  const QUrl url = DocumentUrl(pathOrUrl);
  if (url.isEmpty() || !url.isValid()) return false;
  // A file URL whose file is missing fails here, before the desktop's handler is asked.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return false;
  return QDesktopServices::openUrl(url);
}

bool DesktopShellService::StartProgram(const QString& program, const QStringList& args) {
  if (program.isEmpty()) return false;
  return QProcess::startDetached(program, args);
}

bool RecordingShellService::OpenDocument(const QString& pathOrUrl) {
  opened_ << pathOrUrl;
  openedUrls_.push_back(DocumentUrl(pathOrUrl));
  return openResult_;
}

bool RecordingShellService::StartProgram(const QString& program, const QStringList& args) {
  started_.push_back({program, args});
  return startResult_;
}

namespace {

ShellService* g_shellOverride = nullptr;

}  // namespace

ShellService& Shell() {
  // The override is checked on every call, so setting or clearing it takes effect at once; the
  // desktop service is built only when first needed.
  if (g_shellOverride != nullptr) return *g_shellOverride;
  static DesktopShellService real;
  return real;
}

void SetShellService(ShellService* service) { g_shellOverride = service; }

}  // namespace vantrel
