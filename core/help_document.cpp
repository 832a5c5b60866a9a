#include "core/help_document.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "core/language.h"
#include "core/message_text.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kHelpNotOpenedText = 300;
constexpr int kNoWebPageOpenerText = 301;

// The help page's name carries "du" for German, as the help file's name does.
QString PageCode(int taal, Build build) {
  const QString code = LanguageCode(taal, build);
  return code == QLatin1String("de") ? QStringLiteral("du") : code;
}

QString ResourceOf(const QString& code) { return QStringLiteral(":/resources/help/%1.html").arg(code); }

}  // namespace

QString HelpDocumentName(int taal, Build build) {
  return QStringLiteral("ecg%1.html").arg(PageCode(taal, build));
}

QString HelpDocumentWindowsPath(const AppState& state) {
  const QString helpFile = HelpFilePath(state.HelpFile);
  const int slash = std::max(helpFile.lastIndexOf(QLatin1Char('\\')), helpFile.lastIndexOf(QLatin1Char('/')));
  return helpFile.left(slash + 1) + HelpDocumentName(state.settings.Taal, state.build);
}

QString InstallHelpDocument(const AppState& state) {
  QFile resource(ResourceOf(LanguageCode(state.settings.Taal, state.build)));
  if (!resource.open(QIODevice::ReadOnly)) {
    throw PlatformError(QStringLiteral("The help pages are missing from the program: %1").arg(resource.fileName()));
  }
  const QByteArray page = resource.readAll();
  const QString path = MapWindowsPath(HelpDocumentWindowsPath(state));
  if (path.isEmpty()) throw InOutError(QStringLiteral("No place for the help file %1").arg(state.HelpFile));
  // The page is the program's own: a link in its place (to a recording, to
  // the settings file) is replaced by the page, never written through.
  bool current = false;
  try {
    current = !QFileInfo(path).isSymLink() && FileSize(path) == page.size() && ReadWholeFile(path, page.size()) == page;
  } catch (const PlatformError&) {
    // An unreadable page is written again.
  }
  if (current) return path;
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash > 0) EnsureFolder(path.left(slash));
  AtomicWriteFile(path, page, LinkAtPath::Replace);
  return path;
}

QString HelpNotOpenedMessage(int taal, const QString& windowsPath) {
  return MessageText(kHelpNotOpenedText, taal).arg(windowsPath);
}

QString NoWebPageOpenerMessage(int taal, const QString& windowsPath, const QString& hostPath) {
  return MessageText(kNoWebPageOpenerText, taal).arg(windowsPath, hostPath);
}

}  // namespace vantrel
