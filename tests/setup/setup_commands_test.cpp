// The settings the setup window and the small dialogs store: which keys, in
// which order, with which values; what a directory that cannot be made, a
// missing port or a bad pen answer do; and the port search over a probe.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/serial_port.h"
#include "platform/serial_probe.h"
#include "core/settings.h"
#include "setup/setup_commands.h"
#include "tests/setup/setup_test_support.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "tests/support/write_failure.h"

namespace vantrel {
namespace {

// Each test gets its own prefix, scripted dialogs, a probe on which ports 1 and 2 are present, and
// an AppState loaded before the body runs.
class SetupCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only ports 1 and 2 answer, so choosing COM1 or COM2 raises no message, while COM5 or COM22
    // bring "IS NOT OK" messages in the tests below.
    probe.presentPorts = {1, 2};
    // No settings file is written yet, so this load gives the values of a fresh installation,
    // which the first tests compare against byte for byte.
    LoadSettings(state, -1);
  }
  // The defaults a fresh installation loads, chosen as the window shows them.
  SetupChoices Defaults() const {
    // Items are counted from 0 while some stored keys count from 1: taalItem 2 is stored as
    // Taal=3, and portItem 0 as Comport=1.
    SetupChoices c;
    c.portItem = 0;
    c.taalItem = 2;
    c.filterItem = 1;
    c.ecgTypeItem = 1;
    // The fourth box repeats the first; dirItem 0 and compDirItem 1 are stored as DirNR=0 and
    // CompDirNR=1.
    c.dirs = {"C:\\Vantrel32", "C:\\ECGBIB", "C:\\ECGBIBFR", "C:\\Vantrel32"};
    c.dirItem = 0;
    c.compDirItem = 1;
    return c;
  }
  // The raw bytes are returned so that tests can check key order and the CRLF line ends, not just
  // the values.
  QByteArray Ini() const { return ReadIni(prefix); }

  // Members are built in declaration order and destroyed in reverse, so the prefix is set up
  // before the dialogs, the probe and the state, and is removed after them.
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  ScopedSerialProbe probe;
  AppState state;
};

TEST_F(SetupCommandsTest, OkOnAFreshInstallationWritesEveryKeyInItsOrder) {
  SetupChoices c = Defaults();
  // The work directory C:\Vantrel32 can be made, so the call succeeds and the whole file is
  // written.
  ASSERT_TRUE(ConfirmSetup(state, c));
  // The expected file holds 31 keys, the same count the table test below checks for every case. A
  // moved key, an extra key or another line end fails this comparison.
  EXPECT_EQ(Ini(),
            "[SETUP]\r\nProtocol=EcgPrtEn.ini\r\nFirst=1\r\nComport=1\r\nBaudrate=115200\r\nParity=0\r\nTaal=3\r\n"
            "Filter=1\r\nEcgType=1\r\nSerial=1\r\nPcType=2\r\nEcgGridcolor=65408\r\nEcgPenColor=255\r\n"
            "EcgContrastPenColor=255\r\nEcgCanvas=16777215\r\nPrinter=0\r\nPRINTRYTHME=2\r\nPrinterSignal=1\r\n"
            "PrinterSignalPen=3\r\nPrinterGrid=2\r\nPrinterGridPen=1\r\nPrinterFontName=System\r\n"
            "PrinterFontSize=10\r\nPrinterFontColor=0\r\nUser=User 1\r\nDir0=C:\\Vantrel32\r\nDir1=C:\\ECGBIB\r\n"
            "Dir2=C:\\ECGBIBFR\r\nDir3=C:\\Vantrel32\r\nDirNR=0\r\nCompDirNR=1\r\nDirectStartComparator=1\r\n");
  // A drive letter maps to a lower-case folder under the prefix, so C:\Vantrel32 is made as
  // <prefix>/c/Vantrel32.
  EXPECT_TRUE(DirectoryExists(prefix.Path() + "/c/Vantrel32"));
  // Port 1 is present and the directory was made, so no message box may appear.
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

// Compared with the other build, Vantrel16 writes neither Baudrate nor Parity, and stores
// Printer=-1 where the other build stores 0.
TEST_F(SetupCommandsTest, Vantrel16sOkOnAFreshInstallationWritesItsKeysInTheirOrder) {
  AppState v16(Build::Vantrel16);
  LoadSettings(v16, -1);
  SetupChoices c = Defaults();
  c.ecgTypeItem = 2;
  c.compDirItem = 3;  // the compact window has no comparator directory: the loaded one is written
  // The expected file still shows CompDirNR=1, the loaded value, even though item 3 was chosen.
  ASSERT_TRUE(ConfirmSetup(v16, c));
  EXPECT_EQ(Ini(),
            "[SETUP]\r\nProtocol=EcgPrtEn.ini\r\nFirst=1\r\nComport=1\r\nTaal=3\r\n"
            "Filter=1\r\nEcgType=2\r\nSerial=1\r\nPcType=2\r\nEcgGridcolor=65408\r\nEcgPenColor=255\r\n"
            "EcgContrastPenColor=255\r\nEcgCanvas=16777215\r\nPrinter=-1\r\nPRINTRYTHME=2\r\nPrinterSignal=1\r\n"
            "PrinterSignalPen=3\r\nPrinterGrid=2\r\nPrinterGridPen=1\r\nPrinterFontName=System\r\n"
            "PrinterFontSize=10\r\nPrinterFontColor=0\r\nUser=User 1\r\nDir0=C:\\Vantrel32\r\nDir1=C:\\ECGBIB\r\n"
            "Dir2=C:\\ECGBIBFR\r\nDir3=C:\\Vantrel32\r\nDirNR=0\r\nCompDirNR=1\r\nDirectStartComparator=1\r\n");
  // Vantrel16 checks no port, so nothing is shown even on a fresh file.
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

// One shared file, confirmed by each program's setup window in turn: what a
// program does not own keeps its value, and a port or language the window
// cannot show survives.
TEST_F(SetupCommandsTest, EachProgramsOkKeepsWhatItDoesNotOwn) {
  struct Row {
    Build build;
    QStringList messages;  // the port check (Vantrel16 checks none)
    const char* compDirNR;
    const char* directStart;  // the comparator's direct start, loaded as 1
  };
  // Vantrel32 and Vantrel32N store the chosen comparator directory 0, while Vantrel16 keeps the
  // loaded 3. Only Vantrel32N writes DirectStartComparator=0.
  const Row rows[] = {
      {Build::Vantrel32, {"COMPORT COM22 IN SETUP IS NOT OK !"}, "0", "1"},
      {Build::Vantrel16, {}, "3", "1"},
      {Build::Vantrel32N, {"COMPORT COM22 IN SETUP IS NOT OK !"}, "0", "0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(BuildName(row.build).toStdString());
    // The file is rewritten for every row, so each build starts from the same keys, including
    // Mean1, Delay and Interfacing, which no setup window writes.
    prefix.WriteFile("c/windows/Vantrel32.ini",
                     "[SETUP]\r\nComport=22\r\nTaal=5\r\nBaudrate=57600\r\nParity=1\r\nCompDirNR=3\r\n"
                     "Mean1=2000\r\nDelay=33\r\nInterfacing=2\r\nProtocol=EcgPrtPt.ini\r\n");
    dialogs->Clear();
    AppState a(row.build);
    LoadSettings(a, -1);
    SetupChoices c = Defaults();
    c.portItem = 21;   // LPT2, as the window shows Comport 22
    c.taalItem = -1;   // the language group has no item for Taal 5
    c.compDirItem = 0;
    a.settings.ProtocolFileName = "EcgPrtPt.ini";
    ASSERT_TRUE(ConfirmSetup(a, c));
    // Port 22 is not among the present ports, so the builds that check the port report it, yet the
    // value is still stored.
    EXPECT_EQ(dialogs->Messages(), row.messages);
    // Comport 22 and Taal 5 survive even though the window had no item for them, and the keys that
    // no window owns keep their values.
    ExpectSetupKeys({{"Comport", "22"}, {"Taal", "5"}, {"Protocol", "EcgPrtPt.ini"}, {"Baudrate", "57600"},
                     {"Parity", "1"}, {"CompDirNR", row.compDirNR}, {"Mean1", "2000"}, {"Delay", "33"},
                     {"Interfacing", "2"}, {"DirectStartComparator", row.directStart}});
  }
  // The serial-port dialog of Vantrel32 has no LPT items: with none chosen
  // the port stays.
  LoadSettings(state, -1);
  dialogs->Clear();
  // Item -1 means no item was chosen. The port loaded from the file, last written by the
  // Vantrel32N row as 22, stays both in memory and in the file.
  ConfirmComport(state, -1);
  EXPECT_EQ(state.settings.Comport, 22);
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "Comport", ""), "22");
}

// A valid index shows that printer. -1 or an index past the list shows the default printer, and
// with no printers the label is empty.
TEST_F(SetupCommandsTest, ThePrinterLabelShowsTheDefaultPrinterOrNothingWithoutAnError) {
  struct Case {
    const char* what;
    QStringList printers;
    QString defaultName;
    int index;
    QString shown;
  };
  const Case cases[] = {
      {"a listed printer", {"Alpha", "Beta"}, "Beta", 0, "Alpha"},
      {"-1 of a new settings file", {"Alpha", "Beta"}, "Beta", -1, "Beta"},
      {"a printer since removed", {"Alpha", "Beta"}, "Beta", 5, "Beta"},
      {"no printer at all", {}, "", -1, ""},
      {"no printer, an old index", {}, "", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScopedTestPrinters printers{c.printers};
    printers.Printer().SetDefaultPrinterName(c.defaultName);
    dialogs->Clear();
    // Index 5 with only two printers falls back to the default, Beta, just as -1 does.
    EXPECT_EQ(SetupPrinterLabel(c.index), c.shown);
    // All dialog calls are checked, not just messages, so any dialog at all fails the case.
    EXPECT_TRUE(dialogs->Calls().empty());
  }
}

// Each case starts from a fresh installation, changes some choices or settings, then checks the
// listed keys, the messages and the key count.
TEST_F(SetupCommandsTest, OkStoresTheChoicesOfTheWindow) {
  struct Case {
    const char* what;
    std::function<void(SetupChoices&, Settings&)> choose;
    std::vector<std::pair<const char*, const char*>> stored;
    QStringList messages;
  };
  const std::vector<Case> cases = {
      {"French and COM2",
       [](SetupChoices& c, Settings&) {
         // taalItem 3 is stored as Taal 4, and the protocol file follows the language as
         // EcgPrtFr.ini. portItem 1 is COM2, which is present, so there is no message.
         c.taalItem = 3;
         c.portItem = 1;
       },
       {{"Taal", "4"}, {"Protocol", "EcgPrtFr.ini"}, {"Comport", "2"}},
       {}},
      {"LPT2 is port 22, reported and stored",
       [](SetupChoices& c, Settings&) { c.portItem = 21; },
       {{"Comport", "22"}},
       {"COMPORT COM22 IN SETUP IS NOT OK !"}},
      {"an empty first box becomes C:\\Vantrel32",
       [](SetupChoices& c, Settings&) { c.dirs[0] = "   "; },
       {{"Dir0", "C:\\Vantrel32"}},
       {}},
      {"boxes are trimmed, row 2 is the work directory, row 3 the library",
       [](SetupChoices& c, Settings&) {
         // The surrounding blanks are trimmed before storing, and the directory items are stored
         // as they are: 2 and 3.
         c.dirs[2] = "  C:\\Data\\Ecg  ";
         c.dirItem = 2;
         c.compDirItem = 3;
       },
       {{"Dir2", "C:\\Data\\Ecg"}, {"DirNR", "2"}, {"CompDirNR", "3"}},
       {}},
      {"57600 from the baud-rate dialog stays, its parity too",
       [](SetupChoices&, Settings& s) {
         // The rate and parity are set on the settings, as the baud-rate dialog would leave them;
         // 57600 is one of the two rates that are kept.
         s.Baudrate = 57600;
         s.Parity = 1;
       },
       {{"Baudrate", "57600"}, {"Parity", "1"}},
       {}},
      {"any other rate is stored as 115200",
       [](SetupChoices&, Settings& s) { s.Baudrate = 9600; },
       {{"Baudrate", "115200"}},
       {}},
      {"filter off, oldest recorder",
       [](SetupChoices& c, Settings&) {
         // Unlike Taal, these items are stored as they are: item 0 is stored as 0.
         c.filterItem = 0;
         c.ecgTypeItem = 0;
       },
       {{"Filter", "0"}, {"EcgType", "0"}},
       {}},
      {"the rhythm lead is a lead number",
       [](SetupChoices&, Settings& s) { s.PrintRythme = PrintRythmeOfItem(6, s.PrintRythme); },
       {{"PRINTRYTHME", "7"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing the file makes each case a fresh installation; without this, keys written by the
    // previous case would carry over.
    QFile::remove(prefix.WindowsDir() + "/Vantrel32.ini");
    dialogs->Clear();
    AppState s;
    LoadSettings(s, -1);
    SetupChoices choices = Defaults();
    c.choose(choices, s.settings);
    ASSERT_TRUE(ConfirmSetup(s, choices));
    const IniFile ini(kSettingsFileName);
    // The "?" default tells a missing key apart from an empty value.
    for (const auto& [key, value] : c.stored) EXPECT_EQ(ini.ReadString("SETUP", key, "?"), value) << key;
    EXPECT_EQ(dialogs->Messages(), c.messages);
    // Thirty-one keys make up the full set of a fresh installation, so no choice may add a key to
    // the section or drop one from it.
    EXPECT_EQ(ini.ReadSection("SETUP").size(), 31);
  }
}

TEST_F(SetupCommandsTest, OkReplacesTheKeysWhereTheyStandAndKeepsTheRest) {
  // Magnitude and ComportDriver belong to no setup choice, and [FREQUENCY] belongs to another
  // section.
  prefix.WriteFile("c/windows/Vantrel32.ini",
                   "[SETUP]\r\nMagnitude=40\r\nTaal=1\r\nComportDriver=/dev/ttyUSB0\r\n[FREQUENCY]\r\nFREQSENS=70\r\n");
  LoadSettings(state, -1);
  SetupChoices c = Defaults();
  ASSERT_TRUE(ConfirmSetup(state, c));
  const IniFile ini(kSettingsFileName);
  const QStringList keys = ini.ReadSection("SETUP");
  // Keys already in the file keep their places, and keys the file lacked, starting with Protocol,
  // come after them.
  EXPECT_EQ(keys.mid(0, 4), (QStringList{"Magnitude", "Taal", "ComportDriver", "Protocol"}));
  EXPECT_EQ(ini.ReadString("SETUP", "Taal", ""), "3");
  // Taal is rewritten in place, while the keys no window owns and the other section keep their
  // values.
  EXPECT_EQ(ini.ReadString("SETUP", "ComportDriver", ""), "/dev/ttyUSB0");
  EXPECT_EQ(ini.ReadString("FREQUENCY", "FREQSENS", ""), "70");
}

// A file in the folder's way, a drive that does not exist (no folder of its
// letter under the prefix: it is not made), or a network share that is not
// there (not mounted under unc: nothing is made on the local disk).
TEST_F(SetupCommandsTest, AWorkDirectoryThatCannotBeMadeLeavesTheFileAsItWas) {
  // A plain file named blocked makes C:\blocked\ecg impossible to create.
  prefix.WriteFile("c/blocked", "a file where the folder should go");
  const QByteArray before = "[SETUP]\r\nFirst=1\r\nDir1=C:\\Old\r\n";
  prefix.WriteFile("c/windows/Vantrel32.ini", before);
  ASSERT_TRUE(MakeFolders(prefix.Path() + "/unc/server/unmounted"));
  // Each unreachable directory is tried with Taal 3 and Taal 4, as item taal - 1, to check the
  // message in both languages.
  for (const QString dir : {"C:\\blocked\\ecg", "Q:\\Ecg", "\\\\server\\share\\Ecg", "\\\\server\\unmounted\\Ecg"}) {
    for (int taal : {3, 4}) {
      SCOPED_TRACE(dir.toStdString() + " " + std::to_string(taal));
      dialogs->Clear();
      SetupChoices c = Defaults();
      c.taalItem = taal - 1;
      c.dirs[1] = dir;
      c.dirItem = 1;
      // The call fails, the file keeps every byte, and exactly one message names the directory and
      // says the setup was not saved.
      EXPECT_FALSE(ConfirmSetup(state, c));
      EXPECT_EQ(Ini(), before);
      EXPECT_EQ(dialogs->Messages(),
                QStringList{taal == 3 ? "IMPOSSIBLE TO CREATE DIR " + dir + " ,SETUP NOT SAVED"
                                      : "IMPOSSIBLE A FAIRE LE REPERTOIRE " + dir +
                                            " , CONFIGURATION NE SERA PAS SAUVEGARDEE"});
    }
  }
  // Nothing may be made for drive Q, no c/server may come from reading the share path as a local
  // one, and nothing may appear under unc.
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/q"));
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/c/server"));
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/unc/server/share"));
  EXPECT_TRUE(QDir(prefix.Path() + "/unc/server/unmounted").isEmpty());

  // A drive whose folder is there exists: the directory is made on it.
  ASSERT_TRUE(MakeFolders(prefix.Path() + "/d"));
  // Once <prefix>/d exists, D:\Ecg maps to <prefix>/d/Ecg and is made there.
  SetupChoices c = Defaults();
  c.dirs[1] = "D:\\Ecg";
  c.dirItem = 1;
  EXPECT_TRUE(ConfirmSetup(state, c));
  EXPECT_TRUE(DirectoryExists(prefix.Path() + "/d/Ecg"));

  // So is a share that is mounted; the setting keeps the network path.
  const QString share = prefix.MountShare("server", "share");
  // MountShare returns an empty path when mounting is not allowed here; the test is then skipped
  // instead of failed.
  if (share.isEmpty()) GTEST_SKIP() << "this process may not mount a file system to stand in for a share";
  c = Defaults();
  c.dirs[1] = "\\\\server\\share\\Ecg";
  c.dirItem = 1;
  EXPECT_TRUE(ConfirmSetup(state, c));
  EXPECT_TRUE(DirectoryExists(share + "/Ecg"));
  // The setting stores the network path, not the local path the share is mounted on.
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "Dir1", ""), "\\\\server\\share\\Ecg");
}

TEST_F(SetupCommandsTest, AnUnwritableSettingsFileThrowsAndStaysWhole) {
  const QByteArray before = "[SETUP]\r\nFirst=0\r\n";
  prefix.WriteFile("c/windows/Vantrel32.ini", before);
  SetupChoices c = Defaults();
  {
    testing::FileSizeLimit limit(100);  // the rewrite fails half-way
    // A write that fails partway throws InOutError out of ConfirmSetup.
    EXPECT_THROW(ConfirmSetup(state, c), InOutError);
  }
  // After the failed rewrite, the file still equals its old bytes, so no half-written file is left
  // behind.
  EXPECT_EQ(Ini(), before);
}

TEST_F(SetupCommandsTest, TheTeachingLibraryButtonTakesTheLastBoxThatNamesIt) {
  // Boxes are matched without regard to case, and the last matching box wins: row 3 over row 1.
  EXPECT_EQ(TeachingLibraryRow({"C:\\Vantrel32", "C:\\EcgBib", "D:\\x", "c:\\ecgbib"}, 0), 3);
  // Box 1 has a trailing blank and so does not match; with no match, the row passed in (2) is
  // returned.
  EXPECT_EQ(TeachingLibraryRow({"C:\\Vantrel32", "C:\\ECGBIB ", "D:\\x", "E:\\"}, 2), 2);  // a blank is no match
}

TEST_F(SetupCommandsTest, TheLineDialogShowsWhatThePortWillUseAndStopKeepsAnUnshownParity) {
  struct Case {
    int baud, parity;
    int baudItem, parityItem;  // shown
    int storedBaud, storedParity;  // after Stop with the shown items
  };
  const Case cases[] = {
      {115200, 0, 1, 0, 115200, 0},
      {57600, 1, 0, 1, 57600, 1},
      {9600, 0, 1, 0, 115200, 0},  // the port opens at 115200 for any other rate
      {115200, 2, 1, -1, 115200, 2},  // "keep the port's parity" has no item and is kept
      {115200, 5, 1, 0, 115200, 0},   // opens without parity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.baud << "/" << c.parity);
    // BaudItemOf gives item 0 for 57600 and item 1 (115200) for any other rate. ParityItemOf gives
    // 0 for parities 0 and 5, 1 for 1, and -1 for 2.
    EXPECT_EQ(BaudItemOf(c.baud), c.baudItem);
    EXPECT_EQ(ParityItemOf(c.parity), c.parityItem);
    Settings s;
    s.Baudrate = c.baud;
    s.Parity = c.parity;
    // Parity item -1 leaves the stored parity as it was, and baud item 1 stores 115200 in place of
    // 9600.
    ApplyLineChoice(s, c.baudItem, c.parityItem);
    EXPECT_EQ(s.Baudrate, c.storedBaud);
    EXPECT_EQ(s.Parity, c.storedParity);
  }
}

TEST_F(SetupCommandsTest, UsersAreTrimmedCutTo79AndStoredInOneGo) {
  std::array<QString, 10> names;
  for (int i = 0; i < 10; ++i) names[i] = QString("User %1").arg(i + 1);
  names[0] = "  Dr. Peeters  ";
  names[3] = QString(100, 'x');
  names[9] = "";
  // The names are changed in place: they are trimmed and cut to 79 characters, and index 3 picks
  // the current user.
  ConfirmUsers(state, names, 3);
  EXPECT_EQ(names[0], "Dr. Peeters");
  EXPECT_EQ(names[3], QString(79, 'x'));
  // Index 3 is the fourth name, which after the cut is 79 x's.
  EXPECT_EQ(state.settings.CurrentUser, QString(79, 'x'));
  const IniFile ini(kSettingsFileName);
  // Exactly twelve keys are written, in this order, including User10 even though it is empty.
  EXPECT_EQ(ini.ReadSection("SETUP"), (QStringList{"User", "User1", "User2", "User3", "User4", "User5", "User6",
                                                   "User7", "User8", "User9", "User10", "Userindex"}));
  EXPECT_EQ(ini.ReadString("SETUP", "User4", ""), QString(79, 'x'));
  // The "?" default shows that User10 is present with an empty value.
  EXPECT_EQ(ini.ReadString("SETUP", "User10", "?"), "");
  EXPECT_EQ(ini.ReadString("SETUP", "Userindex", ""), "3");
}

TEST_F(SetupCommandsTest, TheDirectoryDialogStoresOnlyADirectoryThatExists) {
  prefix.WriteFile("c/blocked", "x");
  const QByteArray before = "[SETUP]\r\nDir0=C:\\A\r\nDirNR=0\r\n";
  prefix.WriteFile("c/windows/Vantrel32.ini", before);
  LoadSettings(state, -1);
  // Each directory cannot be made. The dialog fails with the short message (no "SETUP NOT SAVED"
  // part), the file keeps its bytes and DirNR stays 0.
  for (const QString dir : {"C:\\blocked\\x", "Q:\\Ecg", "\\\\server\\share\\Ecg"}) {
    dialogs->Clear();
    std::array<QString, 4> dirs = {"C:\\A", dir, "C:\\C", "C:\\D"};
    EXPECT_FALSE(ConfirmDirectories(state, dirs, 1, false));
    EXPECT_EQ(dialogs->Messages(), QStringList{"IMPOSSIBLE TO CREATE DIR " + dir});
    EXPECT_EQ(Ini(), before);
    EXPECT_EQ(state.settings.DirNR, 0);
  }
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/q"));
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/c/server"));
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/unc"));

  // The comparator's library: CompDirNR, and the work directory until the next load.
  std::array<QString, 4> dirs = {" C:\\A ", "C:\\Lib\\New", "C:\\C", "C:\\D"};
  // With the last argument true, row 1 becomes the comparator's library (CompDirNR) and the work
  // directory in memory, while DirNR stays 0.
  EXPECT_TRUE(ConfirmDirectories(state, dirs, 1, true));
  EXPECT_TRUE(DirectoryExists(prefix.Path() + "/c/Lib/New"));
  EXPECT_EQ(state.settings.WorkDir, "C:\\Lib\\New");
  EXPECT_EQ(state.settings.CompDirNR, 1);
  EXPECT_EQ(state.settings.DirNR, 0);
  // Dir0 and DirNR keep their places, Dir0 is stored trimmed, and the keys the file lacked are
  // added after them.
  EXPECT_EQ(Ini(), "[SETUP]\r\nDir0=C:\\A\r\nDirNR=0\r\nDir1=C:\\Lib\\New\r\nDir2=C:\\C\r\nDir3=C:\\D\r\nCompDirNR=1\r\n");
}

TEST_F(SetupCommandsTest, TheLanguageDialogKeepsTheProtocolFileWithTheLanguage) {
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nTaal=1\r\nProtocol=EcgPrtNl.ini\r\n");
  LoadSettings(state, -1);
  // Item 3 is Taal 4: the Dutch protocol file is swapped for the French one, in memory and in the
  // file.
  ConfirmLanguage(state, 3);
  EXPECT_EQ(state.settings.ProtocolFileName, "EcgPrtFr.ini");
  AppState reloaded;
  LoadSettings(reloaded, -1);
  EXPECT_EQ(reloaded.settings.Taal, 4);
  EXPECT_EQ(reloaded.settings.ProtocolFileName, "EcgPrtFr.ini");

  // The same language again keeps a protocol file chosen in the editor.
  IniFile(kSettingsFileName).WriteString("SETUP", "Protocol", "D:\\My.ini");
  // Reloading puts D:\My.ini and Taal 4 into memory; choosing the same language then leaves the
  // protocol file alone.
  LoadSettings(state, -1);
  ConfirmLanguage(state, 3);
  LoadSettings(reloaded, -1);
  EXPECT_EQ(reloaded.settings.ProtocolFileName, "D:\\My.ini");
}

TEST_F(SetupCommandsTest, ThePrinterDialogStoresItsNineKeys) {
  state.settings.PrinterSignal = 255;
  state.settings.PrinterIndex = 7;
  // PrinterIndex 7 is kept because no printer was chosen. The nine keys written hold the changed
  // signal colour and every other printer value.
  ConfirmPrinter(state, -1, 1);  // no printer chosen (one the list lacks): it stays
  EXPECT_EQ(Ini(), "[SETUP]\r\nPrinter=7\r\nPRINTRYTHME=2\r\nPrinterSignal=255\r\nPrinterSignalPen=3\r\n"
                   "PrinterGrid=2\r\nPrinterGridPen=1\r\nPrinterFontName=System\r\nPrinterFontSize=10\r\n"
                   "PrinterFontColor=0\r\n");
  // Rhythm item -1 keeps lead 2, while printer item 2 is stored.
  ConfirmPrinter(state, 2, -1);  // no rhythm lead chosen: it stays
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "PRINTRYTHME", ""), "2");
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("SETUP", "Printer", ""), "2");
}

TEST_F(SetupCommandsTest, TheRhythmLeadIsCountedFromOneEverywhere) {
  // Lead n maps to item n - 1 for leads 1 to 12, and any other lead maps to -1.
  EXPECT_EQ(RhythmItemOf(2), 1);   // the default: lead II
  EXPECT_EQ(RhythmItemOf(12), 11);
  EXPECT_EQ(RhythmItemOf(0), -1);  // no lead
  EXPECT_EQ(RhythmItemOf(13), -1);
  EXPECT_EQ(PrintRythmeOfItem(0, 5), 1);
  // An item maps back to item + 1, and -1 keeps the current lead.
  EXPECT_EQ(PrintRythmeOfItem(-1, 5), 5);
}

TEST_F(SetupCommandsTest, PenAnswersAreIntegersOrTheWidthStays) {
  int pen = 3;
  // Answer sets the reply to the next scripted dialog.
  dialogs->Answer(ScriptedAnswer::Text("12"));
  AskPenWidth(pen);
  EXPECT_EQ(pen, 12);  // no range check
  dialogs->Answer(ScriptedAnswer::Text("abc"));
  // A non-integer answer throws ConvertError, and the width stays 12.
  EXPECT_THROW(AskPenWidth(pen), ConvertError);
  EXPECT_EQ(pen, 12);
  dialogs->Answer(ScriptedAnswer::Cancel());
  AskPenWidth(pen);
  EXPECT_EQ(pen, 12);
  // All three asks are recorded, including the failed one and the cancelled one. The first showed
  // the caption PEN, the range hint and the width at that time, 3.
  const auto asked = dialogs->CallsOf(DialogCallKind::InputQuery);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].caption, "PEN");
  EXPECT_EQ(asked[0].text, "1 - 10");
  EXPECT_EQ(asked[0].value, "3");
}

TEST_F(SetupCommandsTest, ThePrinterButtonTakesTheDialogsChoiceOrTheDefaultPrinter) {
  testing::ScopedTestPrinters printers{{"Alpha", "Beta", "PDF file"}};
  state.settings.PrinterIndex = 7;  // not in the list: the default printer is offered
  dialogs->Answer(ScriptedAnswer::Index(1));
  ChoosePrinter(state.settings);
  EXPECT_EQ(state.settings.PrinterIndex, 1);
  // The dialog is offered every installed printer, in their order.
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::PrinterSetup)[0].list, (QStringList{"Alpha", "Beta", "PDF file"}));
  dialogs->Answer(ScriptedAnswer::Cancel());
  // Cancel keeps the index chosen earlier.
  ChoosePrinter(state.settings);
  EXPECT_EQ(state.settings.PrinterIndex, 1);
}

TEST_F(SetupCommandsTest, TheSerialPortDialogStoresAPortTheSystemLacksButSaysSo) {
  // Item 4 is COM5, which is absent: it is stored anyway, and a message says so.
  ConfirmComport(state, 4);
  EXPECT_EQ(dialogs->Messages(), QStringList{"COMPORT COM5 IN SETUP IS NOT OK !"});
  // Only the Comport key is written to the file, which did not exist before.
  EXPECT_EQ(Ini(), "[SETUP]\r\nComport=5\r\n");
  dialogs->Clear();
  ConfirmComport(state, 1);
  EXPECT_EQ(dialogs->Messages(), QStringList());
}

// --- the port search --------------------------------------------------------

TEST_F(SetupCommandsTest, TheSearchListsSixteenPortsInOrder) {
  // Only COM1 and COM3 answer.
  probe.presentPorts = {1, 3};
  const QStringList lines = SearchComPorts(probe);
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[0], "COM1 ok");
  EXPECT_EQ(lines[1], "COM2 NOT ok !!");
  EXPECT_EQ(lines[2], "COM3 ok");
  EXPECT_EQ(lines[15], "COM16 NOT ok !!");
  // filter(" ok") also matches the "NOT ok" lines, so the difference counts the ok lines: 16 - 14
  // = 2.
  EXPECT_EQ(lines.filter(" ok").size() - lines.filter("NOT ok").size(), 2);
}

TEST_F(SetupCommandsTest, UsbAdaptersGetTheFirstFreeNumbersOnceAndKeepThem) {
  probe.presentPorts = {1};
  const SerialAdapter ftdi{"ttyUSB0", "/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"};
  const SerialAdapter acm{"ttyACM0", "/dev/ttyACM0", "/dev/ttyACM0"};
  probe.adapters = {acm, ftdi};
  // COM3 holds a link of an adapter that is not plugged in: its number stays taken.
  ASSERT_TRUE(MakeFolders(prefix.Path() + "/dosdevices"));
  // A link at COM3 holds its number even though the device behind the link is absent.
  ASSERT_TRUE(QFile::link("/dev/serial/by-id/usb-other", ComLinkPath(3)));

  // COM1 is present and COM3 is linked, so the adapters, in list order, take numbers 2 and 4.
  const std::vector<ComPortLink> made = LinkUsbAdapters(probe, 16);
  EXPECT_EQ(made, (std::vector<ComPortLink>{{2, acm}, {4, ftdi}}));
  EXPECT_EQ(QFileInfo(ComLinkPath(2)).symLinkTarget(), "/dev/ttyACM0");
  // The FTDI adapter links to its by-id path, and the ACM adapter to its device path, which here
  // is also its stable path.
  EXPECT_EQ(QFileInfo(ComLinkPath(4)).symLinkTarget(), ftdi.stablePath);
  // The recording window opens COM4 through the link.
  EXPECT_EQ(ResolveSerialDevice("", 4), ComLinkPath(4));
  // A second run makes nothing, because both adapters already hold their numbers.
  EXPECT_TRUE(LinkUsbAdapters(probe, 16).empty());

  // No number left: the adapter gets none.
  probe.adapters = {{"ttyUSB1", "/dev/ttyUSB1", "/dev/ttyUSB1"}};
  // With a limit of 4, numbers 1 to 4 are all taken, so the new adapter gets no link and nothing
  // is made at COM5.
  EXPECT_TRUE(LinkUsbAdapters(probe, 4).empty());
  EXPECT_FALSE(QFileInfo(ComLinkPath(5)).isSymLink());
}

// --- the real probe over a sysfs tree of the test's own ---------------------

class SysfsProbeTest : public ::testing::Test {
 protected:
  QString Sys() const { return root.path() + "/sys/class/tty"; }
  QString Dev() const { return root.path() + "/dev"; }
  void Mkdir(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }
  void Write(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  void Link(const QString& target, const QString& link) { ASSERT_TRUE(QFile::link(target, link)) << link.toStdString(); }
  // A tty class entry whose device hangs below `devicePath` (under the test's /sys/devices).
  void Entry(const QString& name, const QString& devicePath) {
    Mkdir(Sys() + "/" + name);
    Mkdir(root.path() + "/sys/devices/" + devicePath);
    Link(root.path() + "/sys/devices/" + devicePath, Sys() + "/" + name + "/device");
  }

  QTemporaryDir root;
  testing::TempPrefix prefix;
};

TEST_F(SysfsProbeTest, UsbAdaptersAreTheTtysBelowAUsbDeviceWithTheirStableNames) {
  // ttyS0 hangs below no USB device, and tty0 has no device at all, so neither may be listed.
  Entry("ttyS0", "pnp0/00:04");
  Entry("ttyUSB0", "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0");
  Entry("ttyACM0", "pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0");
  Entry("ttyUSB10", "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/ttyUSB10");
  Mkdir(Sys() + "/tty0");  // a console without a device
  Mkdir(Dev() + "/serial/by-id");
  Write(Dev() + "/ttyUSB0", "");
  // The relative by-id link resolves to Dev()/ttyUSB0, which makes it ttyUSB0's stable name.
  // ttyACM0 has no by-id link, so its stable path is its device path.
  Link("../../ttyUSB0", Dev() + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0");

  const SysfsSerialPortProbe probe(Sys(), Dev());
  const std::vector<SerialAdapter> adapters = probe.UsbAdapters();
  ASSERT_EQ(adapters.size(), 3u);
  // The expected order is by name, not by the order the entries were made: ttyUSB10 comes after
  // ttyUSB0.
  EXPECT_EQ(adapters[0], (SerialAdapter{"ttyACM0", Dev() + "/ttyACM0", Dev() + "/ttyACM0"}));
  EXPECT_EQ(adapters[1], (SerialAdapter{"ttyUSB0", Dev() + "/ttyUSB0",
                                        Dev() + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"}));
  EXPECT_EQ(adapters[2].name, "ttyUSB10");
}

TEST_F(SysfsProbeTest, APortNeedsACharacterDeviceWithAUartBehindIt) {
  // COM1 .. COM4 are links to a character device (/dev/null, named "null" in
  // the test's sysfs), to nothing, and to a plain file.
  Mkdir(prefix.Path() + "/dosdevices");
  Link("/dev/null", ComLinkPath(1));
  Link(prefix.Path() + "/nothing", ComLinkPath(2));
  Write(prefix.Path() + "/plain", "");
  Link(prefix.Path() + "/plain", ComLinkPath(3));
  const SysfsSerialPortProbe probe(Sys(), Dev());
  // The null node has no entry in the test's sysfs, so the existing character device alone makes
  // the port present.
  EXPECT_TRUE(probe.PortPresent(1));  // not a serial-core port: the node is all we know
  EXPECT_FALSE(probe.PortPresent(2));
  EXPECT_FALSE(probe.PortPresent(3));
  // Port 0 must never be reported as present.
  EXPECT_FALSE(probe.PortPresent(0));
  Mkdir(Sys() + "/null");
  Write(Sys() + "/null/type", "0\n");  // the driver found no UART there
  EXPECT_FALSE(probe.PortPresent(1));
  Write(Sys() + "/null/type", "4\n");
  // A nonzero type marks a UART, so the port counts as present again.
  EXPECT_TRUE(probe.PortPresent(1));
}

}  // namespace
}  // namespace vantrel
