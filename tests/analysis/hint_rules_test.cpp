// The hint rules per threshold (below, at and above), their order, texts and
// highlight segments; the hint click; the thresholds the grid stores.

#include "analysis/hint_rules.h"

#include <QFile>

#include <gtest/gtest.h>

#include "core/settings.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// Each hint line is one of these texts with the lead name appended, so "Q wave in " plus D1 gives
// "Q wave in D1".
const HintTexts kEnglish{"Q wave in ", "Negative ST deviation : ", "Positive ST deviation : ", "T wave low in : ",
                         "T wave high in : "};
// The hints take their highlight segments from entries 2 to 5: Q hints span 85..115, ST hints
// 115..145 and T hints 145..205, as the group-order test shows.
const std::array<int32_t, 7> kStored{40, 67, 85, 115, 145, 205, 1};
// The decimal separator handed to MillimetreText, so the ST thresholds read "1.5 mm" here; a comma
// gives "1,5".
const QString kDot = QStringLiteral(".");

// Every lead normal for the standard thresholds: R 100, S 20, no Q, ST 0,
// T+ 30 (between 14 % and 66 % of R).
LeadMeasurementTable NormalLeads() {
  // Value-initialised, so every row left untouched, Q and ST among them, is zero in every lead.
  LeadMeasurementTable m{};
  for (int n = 0; n < kMeasuredLeads; ++n) {
    m[kRowR][n] = 100;
    m[kRowS][n] = 20;
    m[kRowTPositive][n] = 30;
  }
  return m;
}

// Defaults to the standard thresholds so most tests only build a measurement table.
std::vector<Hint> Hints(const LeadMeasurementTable& m, const HintThresholdTable& t = StandardHintThresholds()) {
  return FindHints(m, t, kStored, kEnglish, kDot);
}

QStringList Lines(const std::vector<Hint>& hints) {
  QStringList lines;
  // Joining line and detail with " | " lets one string comparison check both texts of each hint.
  for (const Hint& h : hints) lines << h.line + " | " + h.detail;
  return lines;
}

TEST(HintRulesTest, NormalLeadsGiveNoHint) { EXPECT_TRUE(Hints(NormalLeads()).empty()); }

// One lead changed at a time, just below, at and just above the threshold.
TEST(HintRulesTest, EachRuleFiresOnlyPastItsThreshold) {
  struct Case {
    const char* name;
    int lead;       // 1..12
    int row;        // measurement changed
    int value;
    const char* expected;  // nullptr: no hint
  };
  // Standard thresholds: Q 30 % (limb) / 25 % (chest), T+ 66 %, T- 14 %,
  // ST 1 mm (limb) / 2 mm (chest).
  const Case cases[] = {
      {"Q at 30 % of R", 1, kRowQ, 30, nullptr},
      {"Q above", 1, kRowQ, 31, "Q wave in D1 | Q D1 > 30 % R"},
      {"Q aVR above", 4, kRowQ, 31, "Q wave in AVR | Q AVR > 30 % R"},
      {"Q V1 at 25 %", 7, kRowQ, 25, nullptr},
      {"Q V1 above", 7, kRowQ, 26, "Q wave in V1 | Q V1 > 25 % R"},
      {"ST low at -1 mm", 2, kRowSt60, -10, nullptr},
      {"ST low below", 2, kRowSt60, -11, "Negative ST deviation : D2 | D2 : ST > 1 mm"},
      {"ST high at 1 mm", 3, kRowSt60, 10, nullptr},
      {"ST high above", 3, kRowSt60, 11, "Positive ST deviation : D3 | D3 : ST > 1 mm"},
      {"ST V5 low below 2 mm", 11, kRowSt60, -21, "Negative ST deviation : V5 | V5 : ST > 2 mm"},
      {"ST V5 high at 2 mm", 11, kRowSt60, 20, nullptr},
      {"T low at 14 %", 5, kRowTPositive, 14, nullptr},
      {"T low below", 5, kRowTPositive, 13, "T wave low in : AVL | AVL : T < 14 %R"},
      {"T high at 66 %", 6, kRowTPositive, 66, nullptr},
      {"T high above", 6, kRowTPositive, 67, "T wave high in : AVF | AVF : T > 66 %R"},
  };
  for (const Case& c : cases) {
    LeadMeasurementTable m = NormalLeads();
    // Leads are numbered 1..12 in the cases but the table columns are 0-based.
    m[c.row][c.lead - 1] = c.value;
    // A null expectation means the changed value must leave the hint list empty.
    const QStringList expected = c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{};
    EXPECT_EQ(Lines(Hints(m)), expected) << c.name;
  }
}

TEST(HintRulesTest, TLimitsArePercentagesOfRTruncated) {
  // 14 % of R 99 is 13 (1386 div 100): T+ 12 is low, 13 is not.
  LeadMeasurementTable m = NormalLeads();
  m[kRowR][0] = 99;
  m[kRowTPositive][0] = 13;
  // 13 equals the truncated limit, and only a value strictly below it is low.
  EXPECT_TRUE(Hints(m).empty());
  m[kRowTPositive][0] = 12;
  EXPECT_EQ(Lines(Hints(m)), QStringList{"T wave low in : D1 | D1 : T < 14 %R"});
}

TEST(HintRulesTest, ADeepSKeepsTheTRulesAwayExceptInV4ToV6) {
  for (int lead = 1; lead <= 12; ++lead) {
    for (int t : {5, 90}) {  // low and high T
      LeadMeasurementTable m = NormalLeads();
      m[kRowS][lead - 1] = 150;  // S > R
      m[kRowTPositive][lead - 1] = t;
      // Leads 10..12 (V4..V6) still give exactly one hint, low or high, despite S 150 against R
      // 100.
      EXPECT_EQ(Hints(m).size(), lead >= 10 ? 1u : 0u) << "lead " << lead << " T+ " << t;
    }
  }
  // S equal to R counts as deep.
  LeadMeasurementTable m = NormalLeads();
  m[kRowS][0] = 100;
  m[kRowTPositive][0] = 5;
  // S 100 against R 100 suppresses the low-T hint in D1 just as S 150 does.
  EXPECT_TRUE(Hints(m).empty());
}

TEST(HintRulesTest, GroupsRunInOrderWithTheirSegmentsFromTheStoredPoints) {
  LeadMeasurementTable m = NormalLeads();
  m[kRowQ][10] = 50;          // Q of V5
  m[kRowQ][0] = 50;           // Q of D1
  m[kRowSt60][10] = -30;      // ST low of V5
  m[kRowTPositive][10] = 5;   // T low of V5
  m[kRowSt60][1] = 15;        // ST high of D2
  // The table was changed out of lead order, yet within each group the hints come back in lead
  // order, and the groups run Q, ST, T.
  const std::vector<Hint> hints = Hints(m);
  // Fields are line, detail, lead number (1-based, 11 for V5), segment start and segment end.
  const std::vector<Hint> expected = {
      {"Q wave in D1", "Q D1 > 30 % R", 1, 85, 115},
      {"Q wave in V5", "Q V5 > 25 % R", 11, 85, 115},
      {"Positive ST deviation : D2", "D2 : ST > 1 mm", 2, 115, 145},
      {"Negative ST deviation : V5", "V5 : ST > 2 mm", 11, 115, 145},
      {"T wave low in : V5", "V5 : T < 14 %R", 11, 145, 205},
  };
  EXPECT_EQ(hints, expected);
}

TEST(HintRulesTest, BothTestsOfOneLeadFireWhenTheThresholdsOverlap) {
  HintThresholdTable t = StandardHintThresholds();
  t[kStNeg][0] = -20;  // "ST below +2 mm" and "ST above 1 mm" both hold for 1.5 mm
  t[kTNeg][0] = 50;    // T+ 30 below 50 % and above 20 %
  t[kTPos][0] = 20;
  LeadMeasurementTable m = NormalLeads();
  m[kRowSt60][0] = 15;
  // For one lead the negative test comes before the positive one, and the detail prints the
  // threshold as stored, so -20 reads "-2 mm".
  EXPECT_EQ(Lines(Hints(m, t)), (QStringList{"Negative ST deviation : D1 | D1 : ST > -2 mm",
                                             "Positive ST deviation : D1 | D1 : ST > 1 mm",
                                             "T wave low in : D1 | D1 : T < 50 %R",
                                             "T wave high in : D1 | D1 : T > 20 %R"}));
}

TEST(HintRulesTest, StThresholdsAreMillimetresInTheShortestForm) {
  const std::pair<int, const char*> cases[] = {{10, "1"}, {15, "1.5"}, {20, "2"}, {5, "0.5"},
                                               {0, "0"},  {-15, "-1.5"}, {123, "12.3"}};
  for (const auto& [tenths, text] : cases) EXPECT_EQ(MillimetreText(tenths, kDot), text) << tenths;
  EXPECT_EQ(MillimetreText(15, QStringLiteral(",")), "1,5");
}

TEST(HintRulesTest, ThresholdsFarOutOfRangeDoNotOverflow) {
  HintThresholdTable t = StandardHintThresholds();
  // 100 × 2e9 is past the 32-bit range; a hint here would show the product had wrapped around.
  t[kQSens][0] = 2000000000;
  t[kTPos][0] = 2000000000;
  LeadMeasurementTable m = NormalLeads();
  m[kRowQ][0] = 90;
  EXPECT_TRUE(Hints(m, t).empty());  // R × 2e9 stays far above Q × 100
}

TEST(HintRulesTest, HintTextsComeFromTheStringTable) {
  // The stub returns each requested id as text, so the expectations show which string ids language
  // 3 asks for.
  const HintTexts texts = HintTextsFor(3, [](int id) { return QString::number(id); });
  EXPECT_EQ(texts.q, "3011");
  EXPECT_EQ(texts.stLow, "3068");
  EXPECT_EQ(texts.stHigh, "3069");
  EXPECT_EQ(texts.tLow, "3114");
  EXPECT_EQ(texts.tHigh, "3115");
  // Without a lookup, language 3 gets the same Q text as kEnglish.
  EXPECT_EQ(HintTextsFor(3).q, "Q wave in ");
}

// --- the highlight list and the hint click ----------------------------------------

TEST(HintRulesTest, AClickSetsTheViewerToTheHintsLeadAndSegment) {
  AppState state;
  state.PageOffset = 1500;
  const std::vector<Hint> hints = {{"a", "", 11, 115, 145}, {"b", "", 11, 145, 205}};
  // Storing the hints fills the viewer's highlight list; the count follows the number of hints.
  StoreHighlightList(state, hints);
  EXPECT_EQ(state.HighlightCount, 2);

  struct Case {
    int line;
    int viewMode, from, to;
  };
  const Case cases[] = {{0, 11, 115, 145}, {1, 11, 145, 205}, {2, 20, 100, 100}, {-1, 20, 100, 100}};
  for (const Case& c : cases) {
    // Reset on every pass so each case proves the click itself zeroes the page offset.
    state.PageOffset = 750;
    // A valid index selects the hint's lead as view mode and its segment; index 2 (past the end)
    // and -1 both fall back to the same fixed values.
    SelectHintLine(state, c.line);
    EXPECT_EQ(state.PageOffset, 0);
    EXPECT_EQ(state.ViewMode, c.viewMode) << c.line;
    EXPECT_EQ(state.HighlightFrom, c.from) << c.line;
    EXPECT_EQ(state.HighlightTo, c.to) << c.line;
  }

  ClearHighlightList(state);
  EXPECT_EQ(state.HighlightCount, 0);
  EXPECT_EQ(state.HighlightLeads[0], 0);
  // With the list cleared, even index 0 finds no hint and takes the fallback.
  SelectHintLine(state, 0);  // the "No abnormal" line
  EXPECT_EQ(state.ViewMode, 20);
  EXPECT_EQ(state.HighlightFrom, 100);
}

// --- the thresholds as the grid stores them ----------------------------------------

TEST(HintThresholdGridTest, StandardValuesDifferFromTheMissingKeyDefaults) {
  const HintThresholdTable standard = StandardHintThresholds();
  const int expected[5][2] = {{30, 25}, {66, 66}, {14, 14}, {10, 20}, {10, 20}};
  for (int row = 0; row < 5; ++row) {
    // Leads 1..6 take the first column (limb values) and leads 7..12 the second (chest values).
    for (int lead = 1; lead <= 12; ++lead) EXPECT_EQ(standard[row][lead - 1], expected[row][lead <= 6 ? 0 : 1]);
  }
}

TEST(HintThresholdGridTest, SavingWritesAll60KeysAndTheLoaderReadsThemBack) {
  testing::TempPrefix prefix;
  AppState state;
  HintThresholdTable table{};
  for (int row = 0; row < 5; ++row) {
    // Each value encodes its cell: row 2, lead 7 gives 200 + 6 - 3 = 203, the T_neg7 value checked
    // below.
    for (int n = 0; n < 12; ++n) table[row][n] = 100 * row + n - 3;  // distinct, some negative
  }
  // Saving updates the state's table as well as the settings file.
  SaveHintThresholds(state, table);
  EXPECT_EQ(state.HintThresholds, table);

  IniFile ini(kSettingsFileName);
  const QStringList keys = ini.ReadSection(kProtocolSection);
  // 5 rows × 12 leads; keys run row by row, each row from lead 1 to 12, so index 12 starts the
  // second row.
  ASSERT_EQ(keys.size(), 60);
  EXPECT_EQ(keys.first(), "Q_sens1");
  EXPECT_EQ(keys[12], "T_pos1");
  EXPECT_EQ(keys.last(), "ST_neg12");
  EXPECT_EQ(ini.ReadInteger(kProtocolSection, "T_neg7", 0), 203);

  AppState reloaded;
  LoadProtocolThresholds(reloaded);
  // A fresh state loaded from the file must reproduce the table exactly, negatives included.
  EXPECT_EQ(reloaded.HintThresholds, table);
}

TEST(HintThresholdGridTest, ParsingTakesIntegersAndStopsAtTheFirstCellThatIsNone) {
  auto cells = [](QString bad, int badRow, int badLead) {
    return [=](int row, int lead) {
      if (row == badRow && lead == badLead) return bad;
      // Rows are 0-based and leads 1-based, so the last cell (row 4, lead 12) yields 4 × 12 + 12 =
      // 60.
      return QString::number(row * 12 + lead);
    };
  };
  const HintThresholdTable parsed = ParseHintThresholdCells(cells(" -7 ", 2, 3));
  // Surrounding spaces are trimmed before conversion.
  EXPECT_EQ(parsed[2][2], -7);
  EXPECT_EQ(parsed[4][11], 60);

  // Letters, an empty cell, a decimal and a value past the integer range must all be rejected.
  for (const QString& bad : {QString("x"), QString(""), QString("1.5"), QString("99999999999")}) {
    try {
      ParseHintThresholdCells(cells(bad, 3, 5));
      ADD_FAILURE() << "no error for '" << bad.toStdString() << "'";
    } catch (const ConvertError& e) {
      // The message names the failing cell by row label and lead name: row 3 is ST+ and lead 5 is
      // AVL.
      EXPECT_TRUE(e.Message().contains("ST+")) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("AVL")) << e.Message().toStdString();
    }
  }
}

}  // namespace
}  // namespace vantrel
