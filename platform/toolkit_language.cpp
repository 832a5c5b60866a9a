/*
 * Keeps at most one toolkit translator installed. Each change of language removes the previous
 * translator, then installs the first catalogue for the new language that loads from the toolkit's
 * translations folder. The language is remembered even when no catalogue loads.
 */
#include "platform/toolkit_language.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace vantrel {
namespace {

QString current = QStringLiteral("en");
std::unique_ptr<QTranslator> installed;

// Debian ships the Portuguese of the toolkit as Brazilian only.
QStringList CatalogueNames(const QString& language) {
  QStringList names{QStringLiteral("qtbase_") + language};
  if (language == QLatin1String("pt")) names << QStringLiteral("qtbase_pt_BR");
  return names;
}

}  // namespace

void UseToolkitLanguage(const QString& language) {
  // The language is recorded before anything is loaded, so asking again for a language whose
  // catalogue failed to load does nothing.
  if (language == current) return;
  current = language;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  // English needs no catalogue, because removing the old translator above already brings back the
  // built-in texts.
  if (language == QLatin1String("en")) return;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto translator = std::make_unique<QTranslator>();
  for (const QString& name : CatalogueNames(language)) {
    if (!translator->load(name, folder)) continue;
    QCoreApplication::installTranslator(translator.get());
    // Ownership moves only after a successful load; a translator that loaded nothing is freed on
    // return.
    installed = std::move(translator);
    return;
  }
}

QString ToolkitLanguage() { return current; }

}  // namespace vantrel
