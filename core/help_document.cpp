#include "core/help_document.h"

#include <algorithm>

#include <QFile>

#include "core/language.h"
#include "core/message_text.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vantrel {

namespace {

constexpr int kHelpNotOpenedText = 300;

QString LanguageCode(int taal, Build build) {
  switch (taal) {
    case kTaalDutch: return QStringLiteral("nl");
    case kTaalGerman: return QStringLiteral("du");
    case kTaalFrench: return QStringLiteral("fr");
    case 5: return build == Build::Vantrel16 ? QStringLiteral("pt") : QStringLiteral("en");
    case 6: return build == Build::Vantrel16 ? QStringLiteral("es") : QStringLiteral("en");
    default: return QStringLiteral("en");
  }
}

// The compiled-in page of a language code ("du" is the German page "de").
QString ResourceOf(const QString& code) {
  const QString lang = code == QLatin1String("du") ? QStringLiteral("de") : code;
  return QStringLiteral(":/resources/help/%1.html").arg(lang);
}

}  // namespace

QString HelpDocumentName(int taal, Build build) {
  return QStringLiteral("ecg%1.html").arg(LanguageCode(taal, build));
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
  bool current = false;
  try {
    current = FileSize(path) == page.size() && ReadWholeFile(path, page.size()) == page;
  } catch (const PlatformError&) {
    // An unreadable page is written again.
  }
  if (current) return path;
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash > 0) MakeFolders(path.left(slash));
  AtomicWriteFile(path, page);
  return path;
}

QString HelpNotOpenedMessage(int taal, const QString& windowsPath) {
  return MessageText(kHelpNotOpenedText, taal).arg(windowsPath);
}

}  // namespace vantrel
