/*
 * Tests LoadSettings and LoadProtocolThresholds on INI texts that the fixture writes as
 * Vantrel32.ini into a temporary prefix. Each test builds an AppState, sometimes seeds fields
 * first, loads, and checks Settings fields, LeadMeans, HintThresholds or the toolkit language.
 * Several checks cover fields that depend on other keys: the protocol file on Taal, the current
 * user on Userindex, and the work directory on DirNR. Further tests cover what each build reads, a
 * missing or unreadable file, and the clamping of values whose arithmetic could overflow.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>

#include "core/app_state.h"
#include "core/language.h"
#include "core/signal_helpers.h"
#include "platform/toolkit_language.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// Every test gets its own prefix and a default-built state, so files and loaded values never carry
// over between tests.
class SettingsTest : public ::testing::Test {
 protected:
  void WriteIni(const QByteArray& text) { prefix.WriteFile("c/windows/Vantrel32.ini", text); }
  testing::TempPrefix prefix;
  AppState state;
};

TEST_F(SettingsTest, NoSettingsFileGivesEveryDefault) {
  // Sets a sentinel of 7 so the check below can tell whether the load wrote LeadMeans.
  state.LeadMeans.fill(7);
  // The 2 is the printer index handed to the load; it comes back as SavedPrinterIndex.
  LoadSettings(state, 2);
  const Settings& s = state.settings;
  EXPECT_EQ(s.SavedPrinterIndex, 2);
  EXPECT_EQ(s.First, 0);
  EXPECT_EQ(s.Comport, 1);
  EXPECT_EQ(s.Baudrate, 115200);
  EXPECT_EQ(s.Taal, 3);
  EXPECT_EQ(s.MagnitudeDivisor, 16);
  EXPECT_EQ(s.Magnitude, 35);
  EXPECT_EQ(s.Filter, 1);
  EXPECT_EQ(s.EcgType, 1);
  EXPECT_EQ(s.PrinterFontName, "System");
  EXPECT_EQ(s.EcgGridColor, 65408);
  EXPECT_EQ(s.EcgCanvas, 16777215);
  // The protocol file name follows Taal: the default 3 gives this name, and an override case shows
  // Taal 1 giving "EcgPrtNl.ini".
  EXPECT_EQ(s.ProtocolFileName, "EcgPrtEn.ini");
  // WorkDir follows DirNR: the override case DirNR=2 gives Dirs[2], and this default matches the
  // first directory entry.
  EXPECT_EQ(s.WorkDir, "C:\\Vantrel32");
  // CurrentUser follows Userindex: an override case with Userindex 9 takes User10, and the default
  // matches Users[0].
  EXPECT_EQ(s.CurrentUser, "User 1");
  EXPECT_EQ(s.Users[9], "User 10");
  EXPECT_EQ(s.Dirs, (std::array<QString, 4>{"C:\\Vantrel32", "C:\\ECGBIB", "C:\\ECGBIBFR", "C:\\Vantrel32"}));
  EXPECT_EQ(s.PathTxt, "C:\\Patient\\Data.txt");
  EXPECT_EQ(s.CompDirNR, 1);
  EXPECT_EQ(s.LeadChecks, (std::array<int, 12>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  // No Mean keys: every entry takes what entry 1 held before the load.
  for (int v : state.LeadMeans) EXPECT_EQ(v, 7);

  // Thresholds load separately after the settings; with no PROTOCOL section, rows 0 to 2 take 25,
  // 66 and 12, and rows 3 and 4 take 10 for the first six leads and 20 for the rest.
  LoadProtocolThresholds(state);
  for (int lead = 0; lead < 12; ++lead) {
    EXPECT_EQ(state.HintThresholds[0][lead], 25);
    EXPECT_EQ(state.HintThresholds[1][lead], 66);
    EXPECT_EQ(state.HintThresholds[2][lead], 12);
    EXPECT_EQ(state.HintThresholds[3][lead], lead < 6 ? 10 : 20);
    EXPECT_EQ(state.HintThresholds[4][lead], lead < 6 ? 10 : 20);
  }
}

TEST_F(SettingsTest, AnUnreadableSettingsFileGivesTheDefaults) {
  // A folder where the file should be cannot be read as one.
  ASSERT_TRUE(QDir().mkpath(prefix.WindowsDir() + "/Vantrel32.ini"));
  LoadSettings(state, 0);
  EXPECT_EQ(state.settings.Taal, 3);
  EXPECT_EQ(state.settings.WorkDir, "C:\\Vantrel32");
}

// One INI text, an optional hook that seeds the state before the load, and the checks made after
// it.
struct OverrideCase {
  const char* ini;
  std::function<void(AppState&)> before;
  std::function<void(const AppState&)> check;
};

TEST_F(SettingsTest, KeysOverrideTheirDefaults) {
  const OverrideCase cases[] = {
      {"[SETUP]\r\nTaal=1\r\n", nullptr,
       [](const AppState& a) { EXPECT_EQ(a.settings.ProtocolFileName, "EcgPrtNl.ini"); }},
      {"[SETUP]\r\nTaal=4\r\nProtocol=Mine.ini\r\n", nullptr,
       [](const AppState& a) { EXPECT_EQ(a.settings.ProtocolFileName, "Mine.ini"); }},
      // Taal 5: the Protocol key is not read at all.
      {"[SETUP]\r\nTaal=5\r\nProtocol=Mine.ini\r\n", [](AppState& a) { a.settings.ProtocolFileName = "kept"; },
       [](const AppState& a) { EXPECT_EQ(a.settings.ProtocolFileName, "kept"); }},
      {"[SETUP]\r\nMean1=2000\r\n", nullptr,
       [](const AppState& a) {
         // A single Mean1 key is enough to fill every LeadMeans entry.
         for (int v : a.LeadMeans) EXPECT_EQ(v, 2000);
       }},
      {"[SETUP]\r\nMean1=2000\r\nMean13=5\r\nMean14=9\r\n", nullptr,
       [](const AppState& a) {
         EXPECT_EQ(a.LeadMeans[11], 2000);  // there is no Mean13 key
         EXPECT_EQ(a.LeadMeans[12], 9);
       }},
      {"[SETUP]\r\nUserindex=9\r\nUser10=Dr. Zee\r\n", nullptr,
       [](const AppState& a) { EXPECT_EQ(a.settings.CurrentUser, "Dr. Zee"); }},
      {"[SETUP]\r\nUserindex=10\r\n", [](AppState& a) { a.settings.CurrentUser = "before"; },
       [](const AppState& a) { EXPECT_EQ(a.settings.CurrentUser, "before"); }},
      {"[SETUP]\r\nDirNR=2\r\n", nullptr,
       [](const AppState& a) { EXPECT_EQ(a.settings.WorkDir, "C:\\ECGBIBFR"); }},
      {"[SETUP]\r\nDirNR=4\r\n", [](AppState& a) { a.settings.WorkDir = "before"; },
       [](const AppState& a) { EXPECT_EQ(a.settings.WorkDir, "before"); }},
      // A blank entry is no entry: the work directory and user stay.
      {"[SETUP]\r\nDirNR=1\r\nDir1=  \r\nUserindex=2\r\nUser3=\r\n",
       [](AppState& a) {
         // Seeded values show that blank Dir1 and User3 entries leave both fields alone rather
         // than emptying them.
         a.settings.WorkDir = "before";
         a.settings.CurrentUser = "someone";
       },
       [](const AppState& a) {
         EXPECT_EQ(a.settings.WorkDir, "before");
         EXPECT_EQ(a.settings.CurrentUser, "someone");
       }},
      {"[setup]\r\nPRINTRYTHME=5\r\nEcgGridcolor=$FF\r\n", nullptr,
       [](const AppState& a) {
         EXPECT_EQ(a.settings.PrintRythme, 5);
         EXPECT_EQ(a.settings.EcgGridColor, 255);
       }},
      {"[SETUP]\r\nMagnitude=abc\r\nBaudrate=57600\r\n", nullptr,
       [](const AppState& a) {
         // An unparsable Magnitude keeps its default of 35, while the next key in the section
         // still loads.
         EXPECT_EQ(a.settings.Magnitude, 35);
         EXPECT_EQ(a.settings.Baudrate, 57600);
       }},
      // An ".ecg" argument keeps the interface off through every reload.
      {"[SETUP]\r\nInterfacing=2\r\n", [](AppState& a) { a.settings.InterfacingOffForRun = true; },
       [](const AppState& a) { EXPECT_EQ(a.settings.Interfacing, 0); }},
      {"[SETUP]\r\nInterfacing=2\r\n", nullptr, [](const AppState& a) { EXPECT_EQ(a.settings.Interfacing, 2); }},
      {"[COMPARATOR]\r\nV6Check=0\r\nPCheck=0\r\n[FREQUENCY]\r\nFREQSENS=70\r\n", nullptr,
       [](const AppState& a) {
         // V6Check fills the last lead check, and the COMPARATOR and FREQUENCY sections are read
         // in the same load.
         EXPECT_EQ(a.settings.LeadChecks[11], 0);
         EXPECT_EQ(a.settings.PCheck, 0);
         EXPECT_EQ(a.settings.FREQSENS, 70);
       }},
  };
  for (const OverrideCase& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    AppState fresh;
    // The hook runs before the load, so what the check sees afterwards is what the load left or
    // overwrote.
    if (c.before) c.before(fresh);
    LoadSettings(fresh, 0);
    c.check(fresh);
  }
}

// What each program makes of one shared settings file.
struct ProgramReading {
  Build build;
  // The three rows differ in these fields; a shared file makes every difference come from the
  // build alone.
  int ecgType;       // absent: the program's own default
  int printer;
  int baudrate;      // Vantrel16 has no line settings: the global keeps what it held
  int interfacing;
  int freqSens;      // read by the protocol thresholds' load only in Vantrel16
  // Read from LeadMeans[5] after a file with Mean1=2000 and a sentinel of 7, so 7 means the build
  // skipped Mean1.
  int leadMean;
};

TEST_F(SettingsTest, EachProgramReadsItsOwnKeysWithItsOwnDefaults) {
  // Vantrel16 keeps the sentinel mean, the 115200 baud default and Interfacing 0, takes 60 for
  // FREQSENS and -1 for the printer.
  const ProgramReading rows[] = {
      {Build::Vantrel32, 1, 0, 57600, 2, 70, 2000},
      {Build::Vantrel32N, 2, 0, 57600, 2, 70, 2000},
      {Build::Vantrel16, 2, -1, 115200, 0, 60, 7},
  };
  WriteIni("[SETUP]\r\nComport=22\r\nBaudrate=57600\r\nParity=1\r\nInterfacing=2\r\nIndexeren=1\r\n"
           "PrintSize=1\r\nPathTxt=C:\\X.txt\r\nMean1=2000\r\nDelay=33\r\n[FREQUENCY]\r\nFREQSENS=70\r\n");
  for (const ProgramReading& row : rows) {
    SCOPED_TRACE(BuildName(row.build).toStdString());
    AppState a(row.build);
    // The sentinel makes an unread Mean1 visible at LeadMeans[5].
    a.LeadMeans.fill(7);
    LoadSettings(a, 0);
    EXPECT_EQ(a.settings.EcgType, row.ecgType);
    EXPECT_EQ(a.settings.PrinterIndex, row.printer);
    EXPECT_EQ(a.settings.Baudrate, row.baudrate);
    EXPECT_EQ(a.settings.Interfacing, row.interfacing);
    EXPECT_EQ(a.settings.FREQSENS, row.freqSens);
    EXPECT_EQ(a.LeadMeans[5], row.leadMean);
    EXPECT_EQ(a.settings.Comport, 22);  // LPT2, whichever program reads it
    // True for every build but Vantrel16, which skips Parity, Indexeren, PrintSize and PathTxt and
    // keeps their defaults.
    const bool all = row.build != Build::Vantrel16;
    EXPECT_EQ(a.settings.Parity, all ? 1 : 0);
    EXPECT_EQ(a.settings.Indexeren, all ? 1 : 0);
    EXPECT_EQ(a.settings.PrintSize, all ? 1 : 2);
    EXPECT_EQ(a.settings.PathTxt, all ? "C:\\X.txt" : "C:\\Patient\\Data.txt");
    // The thresholds' load reads FREQUENCY in every program.
    LoadProtocolThresholds(a);
    EXPECT_EQ(a.settings.FREQSENS, 70);
  }
}

// The toolkit's dialogs speak the language the settings name, in the
// languages each program has.
TEST_F(SettingsTest, TheDialogsFollowTheLanguageRead) {
  struct Case {
    Build build;
    int taal;
    const char* language;
  };
  const Case cases[] = {
      {Build::Vantrel32, 1, "nl"}, {Build::Vantrel32, 2, "de"},   {Build::Vantrel32N, 4, "fr"},
      {Build::Vantrel32, 5, "en"}, {Build::Vantrel16, 5, "pt"},   {Build::Vantrel16, 6, "es"},
      {Build::Vantrel16, 3, "en"},
  };
  // Restores English when the test's scope ends, so the language set by the last case does not
  // reach later tests.
  const auto english = qScopeGuard([] { UseToolkitLanguage(QStringLiteral("en")); });
  for (const Case& c : cases) {
    SCOPED_TRACE(BuildName(c.build).toStdString() + " Taal " + std::to_string(c.taal));
    WriteIni("[SETUP]\r\nTaal=" + QByteArray::number(c.taal) + "\r\n");
    AppState a(c.build);
    LoadSettings(a, 0);
    // The same Taal can name different languages per build: 5 gives "en" in Vantrel32 but "pt" in
    // Vantrel16.
    EXPECT_EQ(ToolkitLanguage(), QString::fromLatin1(c.language));
  }
}

// The ranges end at ±1,000,000, so 1000 × 1,000,000 and 1400 × 1,000,000 both stay below the int
// limit; Taal 2147484 reads as 1,000,000, and $80000000 is expected to come out at -1,000,000.
TEST_F(SettingsTest, NumbersThatWouldOverflowTheirArithmeticAreHeldInRange) {
  // 1000 × Taal + n, the viewer's divisors (Magnitude × 1400), the beat
  // threshold (FREQSENS × 65535) and the RR tolerance (mean RR ± ARSENS %).
  struct Case {
    const char* ini;
    int taal, magnitude, freqSens, arSens;
  };
  const Case cases[] = {
      {"[SETUP]\r\nTaal=2147484\r\nMagnitude=1600000\r\n"
       "[FREQUENCY]\r\nFREQSENS=2147483647\r\nARSENS=-2147483648\r\n",
       1'000'000, 1'000'000, 1'000'000, -1'000'000},
      {"[SETUP]\r\nTaal=$80000000\r\nMagnitude=$7FFFFFFF\r\n"
       "[FREQUENCY]\r\nFREQSENS=-2147483647\r\nARSENS=21474836\r\n",
       -1'000'000, 1'000'000, -1'000'000, 1'000'000},
      // Values inside the ranges are read as they stand, odd ones too.
      {"[SETUP]\r\nTaal=7\r\nMagnitude=-3\r\n[FREQUENCY]\r\nFREQSENS=150\r\nARSENS=-20\r\n", 7, -3, 150,
       -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    AppState fresh;
    LoadSettings(fresh, 0);
    const Settings& s = fresh.settings;
    EXPECT_EQ(s.Taal, c.taal);
    EXPECT_EQ(s.Magnitude, c.magnitude);
    EXPECT_EQ(s.FREQSENS, c.freqSens);
    EXPECT_EQ(s.ARSENS, c.arSens);
    // A language outside the table finds no text; the protocol file is left.
    EXPECT_EQ(StringText(StringId(26, s.Taal)), QString());
    EXPECT_EQ(s.ProtocolFileName, QString());
    // The detector's threshold and tolerance come out of them whole.
    int maxFreq = s.MAXFREQ;
    // Only a positive rate is required: the point is that the clamped sensitivities go through the
    // detector's arithmetic at all.
    EXPECT_GT(DetectHeartRate(fresh, {s.Filter, s.FREQSENS, s.ARSENS}, maxFreq), 0);

    // The thresholds load reads FREQUENCY again and must end on the same clamped values.
    LoadProtocolThresholds(fresh);
    EXPECT_EQ(fresh.settings.FREQSENS, c.freqSens);
    EXPECT_EQ(fresh.settings.ARSENS, c.arSens);
  }
}

TEST_F(SettingsTest, ThresholdKeysOverrideTheirDefaults) {
  // Key numbers count leads from 1: Q_sens3 sets row 0, lead 2; the unparsable ST_neg12 keeps row
  // 4, lead 11 at its default 20; ST_pos7 sets row 3, lead 6.
  WriteIni("[PROTOCOL]\r\nQ_sens3=40\r\nST_neg12=abc\r\nST_pos7=1\r\n");
  LoadProtocolThresholds(state);
  EXPECT_EQ(state.HintThresholds[0][2], 40);
  EXPECT_EQ(state.HintThresholds[4][11], 20);
  EXPECT_EQ(state.HintThresholds[3][6], 1);
}

}  // namespace
}  // namespace vantrel
