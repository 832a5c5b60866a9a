/*
 * Builds each program's string table from three sources: the compiled-in defaults, the overlay
 * file its profile names, and English texts for any number missing from a block past French. It
 * then maps Taal to language codes, captions and help files. The three tables are read once;
 * SelectStringTable copies the chosen one into Strings(), which StringText reads, and records the
 * build in an atomic for SelectedStringTable. HelpFilePath places a bare help file name beside
 * kHelpFile.
 */
#include "core/language.h"

#include <atomic>

#include "core/maker_info.h"
#include "platform/toolkit_language.h"
#include "core/program_profile.h"

namespace vantrel {

namespace {

std::atomic<int> g_tableBuild{static_cast<int>(Build::Vantrel32)};

// Blocks past the four main languages translate only part of the table; a
// number such a block lacks reads as the English text of that number, so a
// settings file with Taal 5 or 6 never leaves a window without words.
void FillFromEnglish(StringTable& table, int lastTextBlock) {
  std::map<int, QString> fallbacks;
  // Only blocks after French are filled; when lastTextBlock is 4 or less the loop does not run and
  // the table is left as it was.
  for (int taal = kTaalFrench + 1; taal <= lastTextBlock; ++taal) {
    for (const auto& [id, text] : table.Texts()) {
      if (id < StringId(0, kTaalEnglish) || id >= StringId(1000, kTaalEnglish)) continue;
      // The English id moves to the same number in this block: id 3042 with taal 5 gives 5042,
      // which takes the English text only if the table lacks 5042.
      const int own = StringId(id - StringId(0, kTaalEnglish), taal);
      if (!table.Contains(own)) fallbacks.emplace(own, text);
    }
  }
  // Merged after the loops, so the map that Texts() returns does not change while it is being
  // walked.
  table.Overlay(fallbacks);
}

StringTable LoadProgramTable(Build build) {
  StringTable table;
  table.LoadDefault();
  const ProgramProfile& profile = ProfileOf(build);
  if (const char* overlay = profile.stringOverlay) table.OverlayFile(QString::fromLatin1(overlay));
  FillFromEnglish(table, profile.lastTextBlock);
  return table;
}

// Each program's table, read once.
const StringTable& ProgramTable(Build build) {
  // Built once, on the first call. The array is indexed by the Build value, so its order must
  // follow the enumerators' numbering.
  static const StringTable tables[] = {LoadProgramTable(Build::Vantrel32), LoadProgramTable(Build::Vantrel32N),
                                       LoadProgramTable(Build::Vantrel16)};
  return tables[static_cast<int>(build)];
}

}  // namespace

QString LanguageCode(int taal, Build build) {
  switch (taal) {
    case kTaalDutch: return QStringLiteral("nl");
    case kTaalGerman: return QStringLiteral("de");
    case kTaalFrench: return QStringLiteral("fr");
    // Portuguese and Spanish exist only in Vantrel16; the other programs answer English for Taal 5
    // and 6.
    case 5: return build == Build::Vantrel16 ? QStringLiteral("pt") : QStringLiteral("en");
    case 6: return build == Build::Vantrel16 ? QStringLiteral("es") : QStringLiteral("en");
    default: return QStringLiteral("en");
  }
}

void UseLanguageInDialogs(int taal, Build build) { UseToolkitLanguage(LanguageCode(taal, build)); }

ParsedStringTable ParseStringTable(const QString& content) {
  return ParseStringTableText(content.toUtf8());
}

const std::map<int, QString>& StringTableOf(Build build) { return ProgramTable(build).Texts(); }

void SelectStringTable(Build build) {
  g_tableBuild = static_cast<int>(build);
  // One table in force for the whole process: Strings() and StringText agree.
  Strings() = ProgramTable(build);
}

Build SelectedStringTable() { return static_cast<Build>(g_tableBuild.load()); }

QString StringText(int id) { return Strings().Text(id); }

QString WithoutFirstAmpersand(const QString& text) {
  QString out = text;
  // Only the first ampersand goes: "A&&B" becomes "A&B".
  const qsizetype at = out.indexOf(u'&');
  if (at >= 0) out.remove(at, 1);
  return out;
}

QString LoadCaption(int n, int taal, const std::function<QString(int id)>& lookup) {
  return WithoutFirstAmpersand(lookup(StringId(n, taal)));
}

QString LoadCaption(int n, int taal) { return LoadCaption(n, taal, StringText); }

std::optional<QString> MainWindowCaption(int taal) {
  switch (taal) {
    case kTaalDutch: return QStringLiteral("         ECG");
    case kTaalGerman: return QStringLiteral("         EKG");
    case kTaalEnglish:
    case kTaalFrench: return QStringLiteral("        ECG");
    default: return std::nullopt;
  }
}

std::optional<QString> LanguageHelpFile(int taal) {
  switch (taal) {
    case kTaalDutch: return QStringLiteral("ECGNL.HLP");
    case kTaalGerman: return QStringLiteral("ECGDU.HLP");
    case kTaalEnglish: return QStringLiteral("ECGEN.HLP");
    case kTaalFrench: return QStringLiteral("ECGFR.HLP");
    default: return std::nullopt;
  }
}

QString HelpFilePath(const QString& helpFile) {
  if (helpFile.contains(QLatin1Char('\\')) || helpFile.contains(QLatin1Char('/')) ||
      helpFile.contains(QLatin1Char(':'))) {
    return helpFile;
  }
  const QString programHelp = QString::fromLatin1(kHelpFile);
  // A bare name takes kHelpFile's folder, up to its last backslash: "ECGEN.HLP" becomes
  // "C:\Vantrel32\ECGEN.HLP".
  return programHelp.left(programHelp.lastIndexOf(QLatin1Char('\\')) + 1) + helpFile;
}

}  // namespace vantrel
