/*
 * Checks the string tables of the three builds (Vantrel32, Vantrel32N, Vantrel16). Each id is a
 * language block times 1000 plus a text number: by the texts checked, block 1 is Dutch, 2 German,
 * 3 English, 4 French, and 5 and 6 appear only in Vantrel16. The tests cover parsing of the
 * resource files, empty results for missing ids, the wordings as shown, completeness across
 * languages, caption ampersand removal, overlays and the main window caption. One table is in
 * force per process, and the tests assume it is Vantrel32 at their start; TableOf switches it for
 * a scope.
 */
#include <set>

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/text_codec.h"
#include "core/language.h"
#include "tests/support/missing_texts.h"

namespace vantrel {
namespace {

// Puts the table of one program in force for a test and restores Vantrel32.
class TableOf {
 public:
  explicit TableOf(Build build) { SelectStringTable(build); }
  // Vantrel32 is put back whatever was selected before, so the next test again starts from the
  // default table.
  ~TableOf() { SelectStringTable(Build::Vantrel32); }
};

// Reads the table currently selected for the process, not a fixed build's table.
QString Text(int id) { return StringText(id); }

TEST(StringTable, ResourceFilesAreWellFormed) {
  for (const char* path : {":/resources/strings.txt", ":/resources/strings_vantrel16.txt"}) {
    SCOPED_TRACE(path);
    QFile file(QString::fromUtf8(path));
    // ASSERT ends the test at the first resource that fails to open, since parsing nothing would
    // prove nothing.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "resource not compiled in";
    const ParsedStringTable parsed = ParseStringTable(QString::fromUtf8(file.readAll()));
    // The streamed message is evaluated only when the expectation fails, so front() is called only
    // on a non-empty vector.
    EXPECT_TRUE(parsed.badLines.empty()) << "first bad line " << parsed.badLines.front();
    EXPECT_TRUE(parsed.repeatedIds.empty()) << "repeated id " << parsed.repeatedIds.front();
    EXPECT_FALSE(parsed.texts.empty());
  }
}

TEST(StringTable, SharedTableHoldsLanguagesOneToFourOnly) {
  for (const auto& [id, text] : StringTableOf(Build::Vantrel32)) {
    // For example, 3014 splits into block 3 and number 14. Every id must therefore lie in
    // 1001..4277 with a number between 1 and 277.
    const int taal = id / 1000;
    const int n = id % 1000;
    // A text with a character outside Windows-1252 would not survive the round trip and fails
    // here.
    EXPECT_TRUE(taal >= 1 && taal <= 4 && n >= 1 && n <= 277) << id;
    // The texts end up in record files and printouts, which are Windows-1252.
    EXPECT_EQ(FromWindows1252(ToWindows1252(text)), text) << id;
  }
}

TEST(StringTable, NumbersMissingInALanguageReadEmpty) {
  // 126 is left out: the battery warning exists in every language.
  const std::map<int, std::vector<int>> missing = {
      {kTaalDutch, {127, 144}},
      {kTaalGerman, {78, 112, 113, 124, 136, 137, 144, 145, 146, 211, 212, 215, 264, 266, 269}},
      {kTaalEnglish, {61, 78, 127, 128, 129, 136, 137, 144, 145, 146, 211, 212, 215, 264, 267, 269}},
      {kTaalFrench, {64, 112, 127, 211, 212, 215, 218}},
  };
  for (const auto& [taal, numbers] : missing) {
    for (int n : numbers) {
      // A missing number must read empty both through the raw lookup and through LoadCaption.
      EXPECT_EQ(Text(StringId(n, taal)), QString()) << StringId(n, taal);
      EXPECT_EQ(LoadCaption(n, taal), QString()) << StringId(n, taal);
    }
  }
  // Numbers outside every block, and Taal 5 or 6 in Vantrel32.
  for (int id : {0, 1000, 1278, 5003, 5004, 6018, -1, 99999}) EXPECT_EQ(Text(id), QString()) << id;
}

struct Expected {
  int id;
  const char* text;  // UTF-8, byte for byte as the system shows it
};

// Texts are compared exactly as stored, keeping trailing blanks, '&' accelerator marks and the
// misspellings as they stand.
TEST(StringTable, TextsAsTheSystemShowsThem) {
  const Expected cases[] = {
      {1002, "&Bewaren"}, {2002, "S&peichern"}, {3002, "S&ave"}, {4002, "S&auvegarder"},
      {1014, "&Referentiepunten"}, {2014, "Referenzpunkte"}, {3014, "Re&ferences"},
      {4014, "Ré&férences"}, {2029, "Filer"}, {1084, "FREQUENTIE "}, {4084, "FREQUENCE "},
      {3011, "Q wave in "}, {3068, "Negative ST deviation : "}, {3114, "T wave low in : "},
      {2114, "Niedrige T-Wellen "}, {2115, "Hoche T-Wellen "}, {1113, "GEBOREN"}, {4113, "DN"},
      {1211, "TIJDSTIP"}, {1212, "GEBOORTEDATUM"}, {2151, "eliminieren"},
      {1242, "Exporteren is afgebroken "}, {4240, "Ce fichier existe déja, effacer ?"},
      {2245, "*Eines *.ECG ist nicht gut (<50 kb ) "},
      {3245, "One *.ecg file has older or wrong format( less then 50 kb)"},
      {4259, "Indiquez les points de référence d'abord."}, {4236, "Toujours indexer après le démarage"},
      {1138, "Filter AAN H:25 vakjes/sec V: 10 vakjes/mv Ritme 1/2"},
      {2139, "Filter AUS   H:25 mm/sek   V:10 mm/mV   Rhythmus 1/2"},
      {3139, "Filter OFF   H:25 /sec  V:10 /mv Rythm 1/2"}, {4255, "Distance PQ"},
      {2042, "&Erledigen"}, {4042, "Effa&cer"}, {3063, "Turn ECG apparatus on please!"},
      {3100, "Click with left mousebutton on the end the P wave"}, {1250, "Standaard waarden"},
      {4082, "Imprimer vue globale"}, {4141, "TESTE"}, {4156, "ECG normal"}, {1050, "AF"},
      {2133, "&Beenden"}, {2001, "&Datei"}, {4075, "Mot de clé"}, {1268, "Patient zoeken :"},
  };
  for (const Expected& c : cases) EXPECT_EQ(Text(c.id), QString::fromUtf8(c.text)) << c.id;
}

// A number worded in one language is worded in all of them (Portuguese and
// Spanish too, where the parallel-port program has them), but for the
// numbers a language lacks: no window shows a blank where another language
// has words.
TEST(StringTable, EveryNumberIsWordedInEachLanguage) {
  for (Build build : {Build::Vantrel32, Build::Vantrel32N, Build::Vantrel16}) {
    const std::map<int, QString>& table = StringTableOf(build);
    std::set<int> numbers;
    for (const auto& [id, text] : table) {
      // Covers ids from StringId(1, Dutch) = 1001 up to, not including, StringId(0, French + 1) =
      // 5000, i.e. blocks 1 to 4. A number counts as soon as any of those four gives it a
      // non-empty text.
      const bool mainLanguage = id >= StringId(1, kTaalDutch) && id < StringId(0, kTaalFrench + 1);
      if (mainLanguage && !text.isEmpty()) numbers.insert(id % 1000);
    }
    // Vantrel16 also holds blocks 5 and 6, so its numbers must be worded there too.
    const int lastBlock = build == Build::Vantrel16 ? 6 : kTaalFrench;
    for (int n : numbers) {
      for (int taal = kTaalDutch; taal <= lastBlock; ++taal) {
        const int id = StringId(n, taal);
        // Skips the ids the support helper allows to read empty for this build.
        if (testing::MayReadEmpty(build, id)) continue;
        const auto it = table.find(id);
        EXPECT_TRUE(it != table.end() && !it->second.isEmpty())
            << BuildName(build).toStdString() << " has no text " << id << " (English: \""
            << (table.count(StringId(n, kTaalEnglish)) ? table.at(StringId(n, kTaalEnglish)).toStdString() : "")
            << "\")";
      }
    }
  }
}

TEST(StringTable, BatteryWarningExistsInEveryLanguage) {
  for (Build build : {Build::Vantrel32, Build::Vantrel16}) {
    // TableOf restores Vantrel32 at the end of each iteration, before the next build is selected.
    TableOf table(build);
    EXPECT_EQ(Text(1126), QStringLiteral("Batterij laag"));
    EXPECT_EQ(Text(2126), QStringLiteral("Batterie schwach"));
    EXPECT_EQ(Text(3126), QStringLiteral("Battery low"));
    EXPECT_EQ(Text(4126), QStringLiteral("Pile faible"));
  }
}

TEST(StringTable, Vantrel16ReadsItsOwnWordings) {
  struct Case {
    int id;
    const char* shared;    // Vantrel32 and Vantrel32N
    const char* parallel;  // Vantrel16
  };
  const Case cases[] = {
      {2112, "", "DOSSIER"}, {4112, "", "NUMERO"}, {2113, "", "GEBURSTDATUM"},
      {2211, "", "DATUM "}, {3212, "", "BIRTHDATE"}, {2114, "Niedrige T-Wellen ", "Afnahme"},
      {2235, "&Vorige", "&Voriger"}, {2029, "Filer", "Filter"}, {1030, "Printer", "PRINTER"},
      {2151, "eliminieren", "Elminieren"}, {1075, "Paswoord", "Batterij"},
      // Numbers Vantrel16 lacks.
      {2143, "Warten sie bitte", ""}, {3081, "Formula", ""}, {3060, "Setup for the hints of the protocol", ""},
      // Worded otherwise without the wording being known: the shared wording.
      {1143, "Een beetje geduld aub", "Een beetje geduld aub"}, {2259, "Zetzen sie die Referenzpunkte bitte", "Zetzen sie die Referenzpunkte bitte"},
      {3047, "Execute", "Execute"},
      // Blocks 5 and 6 exist in Vantrel16 only.
      {5003, "", "Sair"}, {6004, "", "Grabación"}, {5018, "", "Impressão"},
      // Texts the two tables share.
      {3003, "&Quit", "&Quit"}, {1156, "Normaal ECG", "Normaal ECG"}, {4155, "&Annuler", "&Annuler"},
  };
  for (const Case& c : cases) {
    // The shared column is read straight from the Vantrel32 table, with an absent id taken as
    // empty. The parallel column goes through Text with Vantrel16 selected.
    EXPECT_EQ(StringTableOf(Build::Vantrel32).count(c.id) ? StringTableOf(Build::Vantrel32).at(c.id)
                                                          : QString(),
              QString::fromUtf8(c.shared))
        << c.id;
    TableOf table(Build::Vantrel16);
    EXPECT_EQ(Text(c.id), QString::fromUtf8(c.parallel)) << c.id;
  }
  // Vantrel32N must hold exactly the same table as Vantrel32.
  EXPECT_EQ(StringTableOf(Build::Vantrel32N), StringTableOf(Build::Vantrel32));
}

// Taal 5 and 6 (only a settings file reaches them) leave no text empty that
// English has: each block's own translation, else the English text.
TEST(StringTable, Vantrel16sPortugueseAndSpanishBlocksAreComplete) {
  const std::map<int, QString>& table = StringTableOf(Build::Vantrel16);
  int translated = 0;
  for (const auto& [id, english] : table) {
    // Only English ids (3000..3999) drive the check, since English is the fallback for blocks 5
    // and 6.
    if (id < 3000 || id >= 4000) continue;
    const int n = id - 3000;
    for (int taal : {5, 6}) {
      SCOPED_TRACE(::testing::Message() << "text " << n << " in block " << taal);
      // ASSERT stops the test at the first missing id, so at() on the next line never throws.
      ASSERT_TRUE(table.count(StringId(n, taal)));
      const QString& own = table.at(StringId(n, taal));
      EXPECT_FALSE(own.isEmpty());
      // A text equal to the English one counts as the fallback; more than 100 must differ.
      if (own != english) ++translated;
    }
  }
  EXPECT_GT(translated, 100);  // most of them are translations, not the fallback
  struct Case {
    int id;
    const char* text;
  };
  const Case cases[] = {
      {5003, "Sair"},        {6003, "Salir"},          {5004, "Gravar"},  {6004, "Grabación"},
      {5018, "Impressão"},   {6018, "Imprimir"},       {5126, "Bateria fraca"},
      {6154, "Aceptar"},     {5268, "Search Patient :"}, {6265, "&Help"},  // no own text: English
  };
  for (const Case& c : cases) EXPECT_EQ(table.at(c.id), QString::fromUtf8(c.text)) << c.id;
  // The other programs have no such blocks.
  for (Build build : {Build::Vantrel32, Build::Vantrel32N}) {
    const auto& other = StringTableOf(build);
    // lower_bound(5000) equal to end() means the table holds no id of 5000 or above.
    EXPECT_EQ(other.lower_bound(5000), other.end());
  }
}

TEST(StringTable, TheProcessTableIsTheSelectedProgramsTable) {
  EXPECT_EQ(Strings().Texts(), StringTableOf(Build::Vantrel32));
  {
    TableOf table(Build::Vantrel16);
    EXPECT_EQ(Strings().Texts(), StringTableOf(Build::Vantrel16));
    EXPECT_EQ(Strings().Text(5003), QStringLiteral("Sair"));
    // Selecting Vantrel16 changes what both Strings() and Text read: 2029 becomes "Filter" there.
    EXPECT_EQ(Strings().Text(2029), Text(2029));
  }
  // After the scope ends, Vantrel32 is back and 2029 reads "Filer" again.
  EXPECT_EQ(Strings().Text(2029), QStringLiteral("Filer"));
}

TEST(LoadCaption, RemovesOnlyTheFirstAmpersand) {
  const std::map<int, QString> table = {
      {3014, QStringLiteral("Re&ferences")}, {2014, QStringLiteral("Referenzpunkte")},
      {3001, QStringLiteral("&&Double")},    {3002, QStringLiteral("a&b&c")},
      {3003, QStringLiteral("trailing&")},   {3004, QStringLiteral("&")},
  };
  // Like the program tables, the lookup gives an empty QString for an absent id.
  const auto lookup = [&](int id) {
    const auto it = table.find(id);
    return it == table.end() ? QString() : it->second;
  };
  EXPECT_EQ(LoadCaption(14, 3, lookup), QStringLiteral("References"));
  EXPECT_EQ(LoadCaption(14, 2, lookup), QStringLiteral("Referenzpunkte"));
  // Only the first '&' is removed: "&&Double" becomes "&Double" and "a&b&c" becomes "ab&c". A lone
  // "&" becomes empty.
  EXPECT_EQ(LoadCaption(1, 3, lookup), QStringLiteral("&Double"));
  EXPECT_EQ(LoadCaption(2, 3, lookup), QStringLiteral("ab&c"));
  EXPECT_EQ(LoadCaption(3, 3, lookup), QStringLiteral("trailing"));
  EXPECT_EQ(LoadCaption(4, 3, lookup), QString());
  EXPECT_EQ(LoadCaption(14, 1, lookup), QString());  // missing number
  EXPECT_EQ(LoadCaption(14, 5, lookup), QString());  // Taal outside the table
}

TEST(LoadCaption, ReadsTheProgramTable) {
  EXPECT_EQ(LoadCaption(14, kTaalEnglish), QStringLiteral("References"));
  EXPECT_EQ(LoadCaption(14, kTaalGerman), QStringLiteral("Referenzpunkte"));
  EXPECT_EQ(LoadCaption(26, kTaalFrench), QStringLiteral("Configurer"));
  EXPECT_EQ(LoadCaption(3, kTaalDutch), QStringLiteral("Stop"));
  // Vantrel32 has no German text 113, while the Vantrel16 table selected below gives German 112 as
  // "DOSSIER".
  EXPECT_EQ(LoadCaption(113, kTaalGerman), QString());
  EXPECT_EQ(LoadCaption(3, 5), QString());
  TableOf table(Build::Vantrel16);
  EXPECT_EQ(LoadCaption(3, 6), QStringLiteral("Salir"));
  EXPECT_EQ(LoadCaption(112, kTaalGerman), QStringLiteral("DOSSIER"));
}

TEST(StringTableFormat, EscapesCommentsAndBadLines) {
  const QString content = QStringLiteral(
      "# comment\n"
      "\n"
      "1001\tplain\n"
      "1002\t  blanks kept  \n"
      "1003\ttab\\there\\nline\\\\back\\q\n"
      "1004\t\n"
      "1005\tcrlf\r\n"
      "x1006\tbad id\n"
      "1007 no tab\n"
      "\tno id\n"
      "1001\trepeated\n"
      "99999999999999\toverflow\n");
  // Lines count from 1. Bad lines are 8 ("x1006"), 9 (no tab), 10 (no id) and 12 (an id too large
  // for an int). Comments and blank lines are skipped without being counted as bad. The repeated
  // 1001 keeps its later text and is listed once in repeatedIds.
  const ParsedStringTable parsed = ParseStringTable(content);
  EXPECT_EQ(parsed.texts.at(1001), QStringLiteral("repeated"));
  EXPECT_EQ(parsed.texts.at(1002), QStringLiteral("  blanks kept  "));
  EXPECT_EQ(parsed.texts.at(1003), QStringLiteral("tab\there\nline\\back\\q"));
  EXPECT_EQ(parsed.texts.at(1004), QString());
  // The carriage return of a CRLF line end is dropped from the text.
  EXPECT_EQ(parsed.texts.at(1005), QStringLiteral("crlf"));
  EXPECT_EQ(parsed.badLines, (std::vector<int>{8, 9, 10, 12}));
  EXPECT_EQ(parsed.repeatedIds, (std::vector<int>{1001}));
  EXPECT_EQ(parsed.texts.size(), 5u);
}

TEST(StringTableFormat, OverlayReplacesAndRemoves) {
  std::map<int, QString> table = {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}};
  // An empty text removes its id, and any other text replaces an existing entry or adds a new one.
  ApplyStringOverlay(table, {{1, QString()}, {2, QStringLiteral("B")}, {3, QStringLiteral("c")}});
  EXPECT_EQ(table, (std::map<int, QString>{{2, QStringLiteral("B")}, {3, QStringLiteral("c")}}));
}

TEST(MainWindowCaption, ByLanguage) {
  // The Dutch and German captions carry one leading blank more than the English and French ones.
  EXPECT_EQ(MainWindowCaption(1), QStringLiteral("         ECG"));
  EXPECT_EQ(MainWindowCaption(2), QStringLiteral("         EKG"));
  EXPECT_EQ(MainWindowCaption(3), QStringLiteral("        ECG"));
  EXPECT_EQ(MainWindowCaption(4), QStringLiteral("        ECG"));
  // Language numbers outside 1..4 give no caption at all rather than an empty string.
  EXPECT_FALSE(MainWindowCaption(0).has_value());
  EXPECT_FALSE(MainWindowCaption(5).has_value());
}

}  // namespace
}  // namespace vantrel
