/*
 * Supplies the text every printed page carries: the report's lines read from the current
 * directory, the filter legend taken from the string table, and the colour legend of the loops for
 * three languages.
 */
#include "output/page_report.h"

#include "core/language.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text_files.h"

namespace vantrel {

QStringList ReadReportLines(const AppState& state) {
  const QString name = QString::fromLatin1(kReportFileName);
  const QString path = state.currentDir.Resolve(name);
  try {
    // A path that cannot be resolved raises the same InOutError as a failed read, so both reach
    // the caller with the "Nothing was printed" message.
    if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot open file \"%1\"").arg(name));
    return ReadTextLines(path);
  } catch (const InOutError& e) {
    throw InOutError(QStringLiteral("Nothing was printed: the report %1 cannot be read.\n%2").arg(name, e.Message()));
  }
}

QString FilterLegendText(int filter, int taal) { return StringText(StringId(filter == 1 ? 138 : 139, taal)); }

QString ColourLegendText(int taal) {
  switch (taal) {
    case 1: return QStringLiteral("QRS rood T blauw");
    case 3: return QStringLiteral("QRS red T blue");
    case 4: return QStringLiteral("QRS rouge T bleu");
    // Any other language gets an empty legend.
    default: return {};
  }
}

}  // namespace vantrel
