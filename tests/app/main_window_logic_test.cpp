/*
 * Tests the functions behind the main window's logic. They reset and load the shared AppState,
 * apply settings fallbacks and the command line, and make the work folder. Others read index lines
 * and choose grid rows for an argument, a lookup, a kept selection or a search box, or load the
 * index list. Index lines are seven '*'-separated fields: last name, first name, birth date,
 * number, folder, file, and date with time. Rows are counted from 1, and 0 stands for no row.
 * TempPrefix holds the drive-lettered paths, so C:\Data is prefix/c/Data on disk.
 */
#include "app/main_window_logic.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/files.h"
#include "core/fixed_fields.h"
#include "core/recording_index.h"
#include "tests/support/other_user.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// Starts from values it must overwrite, so each expectation shows a reset rather than a leftover.
TEST(ResetStateAtCreation, StartsFromTheQuestionMarkPatientAndFlatLeads) {
  AppState state;
  state.AnalysisEnabled = 0;
  state.EcgIndexList = {"x"};
  state.settings.First = 1;
  state.LeadBuffers[kLeadIII].fill(7);
  ResetStateAtCreation(state);
  // The fixed field is 30 characters wide: "?" followed by 29 spaces; the number field is 20 wide.
  EXPECT_EQ(FixedFieldToString(state.EcgHeader.PatientName), "?" + QString(29, ' '));
  EXPECT_EQ(FixedFieldToString(state.EcgHeader.PatientNumber), "?" + QString(19, ' '));
  EXPECT_EQ(state.AnalysisEnabled, 1);
  EXPECT_EQ(state.PWavePresent, 1);
  EXPECT_EQ(state.settings.First, 0);
  EXPECT_TRUE(state.EcgIndexList.isEmpty());
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV6, kLeadAux}) {
    EXPECT_EQ(state.LeadBuffers[lead][0], 400);
    EXPECT_EQ(state.LeadBuffers[lead][3000], 400);
  }
  // Lead III is left at 7 while the recorded leads become 400, so the reset fills only the
  // recorded leads.
  EXPECT_EQ(state.LeadBuffers[kLeadIII][0], 7);  // derived leads are left alone
}

// DirNR=7 and Userindex=12 point past the only entries given (Dir0 and no users), so LoadSettings
// leaves WorkDir empty and the fallbacks choose the first of each. They report one message per
// fallback, naming the key and the value it held.
TEST(ApplyFirstLoadFallbacks, AnOutOfRangeChoiceFallsBackToTheFirstAndSaysSo) {
  testing::TempPrefix prefix;
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nDirNR=7\r\nUserindex=12\r\nDir0=C:\\Data\r\n");
  AppState state;
  LoadSettings(state, 0);
  ASSERT_TRUE(state.settings.WorkDir.isEmpty());
  const QStringList messages = ApplyFirstLoadFallbacks(state);
  EXPECT_EQ(state.settings.WorkDir, "C:\\Data");
  EXPECT_EQ(state.settings.CurrentUser, "User 1");
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].contains("DirNR=7"));
  EXPECT_TRUE(messages[1].contains("Userindex=12"));
  // A later reload keeps the fallback, as it keeps any directory.
  LoadSettings(state, 0);
  EXPECT_EQ(state.settings.WorkDir, "C:\\Data");
}

// A folder in the settings file's place makes the file unreadable.
TEST(ApplyFirstLoadFallbacks, AnUnreadableSettingsFileIsReportedAndTheDefaultsUsed) {
  testing::TempPrefix prefix;
  // A folder where the file should be cannot be read, even by root.
  ASSERT_TRUE(QDir().mkpath(prefix.WindowsDir() + "/Vantrel32.ini"));
  AppState state;
  LoadSettings(state, 0);
  const QStringList messages = ApplyFirstLoadFallbacks(state);
  ASSERT_EQ(messages.size(), 1);
  // Named as the user knows it, by its drive.
  EXPECT_TRUE(messages[0].contains("C:\\windows\\Vantrel32.ini")) << messages[0].toStdString();
  EXPECT_FALSE(messages[0].contains(prefix.Path())) << messages[0].toStdString();
  // After the failed read, the defaults are C:\Vantrel32 and language 3.
  EXPECT_EQ(state.settings.WorkDir, "C:\\Vantrel32");
  EXPECT_EQ(state.settings.Taal, 3);
}

// No settings file is written at all, so the defaults apply and nothing is reported.
TEST(ApplyFirstLoadFallbacks, NothingToSayWhenTheChoicesAreInRange) {
  testing::TempPrefix prefix;
  AppState state;
  LoadSettings(state, 0);
  EXPECT_TRUE(ApplyFirstLoadFallbacks(state).isEmpty());
  EXPECT_EQ(state.settings.WorkDir, "C:\\Vantrel32");
}

// A single .ecg path turns interfacing off for this run only. "SetPos" needs a numeric row, or it
// gives one message and leaves SetPosRow at 0. Four words are taken as patient data, the first
// landing in the patient name.
TEST(ApplyCommandLine, TakesEachForm) {
  struct Case {
    QStringList args;
    int setPosRow;
    bool interfacingOff;
    int messages;
    const char* patientName;
  };
  const Case cases[] = {
      {{}, 0, false, 0, "?"},
      {{"C:\\x\\21.ecg"}, 0, true, 0, "?"},
      {{"SetPos", "5"}, 5, false, 0, "?"},
      {{"SetPos", "five"}, 0, false, 1, "?"},
      {{"SetPos"}, 0, false, 1, "?"},
      {{"Alpha", "Beta", "01/02/1950", "1234"}, 0, false, 0, "Alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    AppState state;
    ResetStateAtCreation(state);
    state.settings.Interfacing = 2;
    state.Arguments = c.args;
    const QStringList messages = ApplyCommandLine(state);
    EXPECT_EQ(state.SetPosRow, c.setPosRow);
    EXPECT_EQ(state.settings.InterfacingOffForRun, c.interfacingOff);
    EXPECT_EQ(state.settings.Interfacing, c.interfacingOff ? 0 : 2);
    if (c.interfacingOff) {
      EXPECT_EQ(state.settings.StoredInterfacing, 2);  // what the file holds stays known
    }
    EXPECT_EQ(messages.size(), c.messages);
    EXPECT_EQ(FixedFieldToTrimmedString(state.EcgHeader.PatientName), c.patientName);
  }
}

// Three nested folders are missing and all are made; success returns an empty message and sets
// currentDir.
TEST(EnsureWorkDir, CreatesAMissingDirectoryWithItsParents) {
  testing::TempPrefix prefix;
  AppState state;
  state.settings.WorkDir = "C:\\Data\\Ecg\\2024";
  EXPECT_EQ(EnsureWorkDir(state), "");
  EXPECT_TRUE(DirectoryExists(prefix.Path() + "/c/Data/Ecg/2024"));
  EXPECT_EQ(state.currentDir.Path(), prefix.Path() + "/c/Data/Ecg/2024");
}

// A file named blocked stands where a folder must be made, so creation fails, and the message
// follows Taal: 3 gives the English text, 4 the French.
TEST(EnsureWorkDir, ADirectoryThatCannotBeMadeGivesTheLanguagesMessage) {
  testing::TempPrefix prefix;
  prefix.WriteFile("c/blocked", "a file where a folder should be");
  AppState state;
  state.settings.WorkDir = "C:\\blocked\\sub";
  state.settings.Taal = 3;
  EXPECT_EQ(EnsureWorkDir(state), "IMPOSSIBLE DIR C:\\blocked\\sub  DOES NOT EXIST");
  state.settings.Taal = 4;
  EXPECT_EQ(EnsureWorkDir(state), "IMPOSSIBLE, LE REPERTOIRE C:\\blocked\\sub , EXISTE PAS");
  // A network share that is not mounted: nothing is made on the local disk.
  state.settings.WorkDir = "\\\\server\\share\\Ecg";
  state.settings.Taal = 3;
  EXPECT_EQ(EnsureWorkDir(state), "IMPOSSIBLE DIR \\\\server\\share\\Ecg  DOES NOT EXIST");
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/c/server"));
  EXPECT_FALSE(QFileInfo::exists(prefix.Path() + "/unc"));
  // An empty name would be the drive's root: refused too.
  state.settings.WorkDir = "";
  EXPECT_FALSE(EnsureWorkDir(state).isEmpty());
}

// Sorted by last name; rows 2 to 4 share "Bakker", and row 2's file is written 21.ECG.
const QStringList kList = {
    "Aarts*Bea*01/01/1960*1*C:\\W*1.ecg*01/01/2020 10:00:00",
    "Bakker*Anna*02/02/1950*7*C:\\W*21.ECG*02/01/2020 10:00:00",
    "Bakker*Piet*03/03/1955*8*C:\\W*3.ecg*03/01/2020 10:00:00",
    "Bakker*Piet*04/04/1944*9*C:\\W*4.ecg*04/01/2020 10:00:00",
    "Zwart*Jan*05/05/1970*5*C:\\W*5.ecg*05/01/2020 10:00:00",
};

// Only the argument's file name counts, compared case-insensitively and whole. No match, no
// argument or an empty list all give row 1.
TEST(EcgArgumentRow, SelectsTheRecordingWhoseWholeFileNameMatches) {
  EXPECT_EQ(EcgArgumentRow(kList, {"D:\\elsewhere\\21.ecg"}), 2);
  EXPECT_EQ(EcgArgumentRow(kList, {"/home/u/3.ECG"}), 3);
  // "1.ecg" lies inside "21.ecg" but is another recording.
  EXPECT_EQ(EcgArgumentRow(kList, {"C:\\x\\1.ecg"}), 1);
  EXPECT_EQ(EcgArgumentRow(kList, {"C:\\x\\5.ecg"}), 5);
  EXPECT_EQ(EcgArgumentRow(kList, {"C:\\x\\none.ecg"}), 1);
  EXPECT_EQ(EcgArgumentRow(kList, {}), 1);
  EXPECT_EQ(EcgArgumentRow({}, {"C:\\x\\5.ecg"}), 1);
}

// Trace: from row 2 (Bakker Anna) with first name PIET, row 3 matches, so 3. With no other field
// matching, rows 3 and 4 are Bakkers and row 5 is the first other last name, so 5. A last name
// other than row 1's, or row 0, leaves the row as it is.
TEST(StepToLookupRow, MovesToTheFirstRecordingSharingAnotherField) {
  struct Case {
    int from;
    const char* name;
    const char* firstName;
    const char* birth;
    const char* number;
    int expected;
  };
  const Case cases[] = {
      {2, "bakker", "PIET", "", "", 3},         // first name decides
      {2, "Bakker", "x", "04/04/1944", "", 4},  // birth date decides
      {2, "Bakker", "x", "y", "z", 5},          // past every Bakker to the first other name
      {2, "Bakker", "ANNA", "", "", 2},         // the row itself matches
      {1, "Other", "", "", "", 1},              // another name: stays
      {5, "Zwart", "x", "y", "z", 5},           // the last row
      {0, "Aarts", "", "", "", 0},              // no row selected
  };
  for (const Case& c : cases) {
    AppState state;
    state.LookupName = c.name;
    state.LookupFirstName = c.firstName;
    state.LookupBirthDate = c.birth;
    state.LookupNumber = c.number;
    EXPECT_EQ(StepToLookupRow(kList, c.from, state), c.expected) << c.from << " " << c.name;
  }
}

// The recording is found by its file, not by its row or its text; where it
// is gone, the row where it stood, held to the list.
TEST(RowOfKeptSelection, FindsTheRecordingByItsFileElseTheRowWhereItStood) {
  // Compared by folder and file; the fallback row is held to 1..list size, and 0 stays 0.
  testing::TempPrefix prefix;
  // Row 3 of kList, file 3.ecg.
  const QString piet3 = kList[2];
  QStringList renamed = kList;  // another program renamed the patient of 3.ecg
  // Renamed to Aalders, it sorts first, so its file is now on row 1.
  renamed[2] = "Aalders*Piet*03/03/1955*8*C:\\W*3.ecg*03/01/2020 10:00:00";
  SortIndexList(renamed);
  QStringList twin = kList;  // the same texts in another file
  // Same texts, but file 6.ecg, so 3.ecg is gone and the kept row 4 stands.
  twin[2] = "Bakker*Piet*03/03/1955*8*C:\\W*6.ecg*03/01/2020 10:00:00";
  struct Case {
    const char* name;
    QStringList list;
    GridSelection kept;
    int row;
  };
  // The list of two rows holds kept row 3 to 2, and row 9 against five rows gives 5. The
  // lower-case "c:\w\" folder still matches, so folder spelling and a trailing backslash do not
  // hide the file.
  const Case cases[] = {
      {"the same list", kList, {piet3, 3}, 3},
      {"a recording added before it", QStringList{"Aa*A*01/01/1990*1*C:\\W*0.ecg*01/01/2020 09:00:00"} + kList,
       {piet3, 3}, 4},
      {"another line of its file", renamed, {piet3, 3}, 1},
      {"its folder written otherwise, a recording added before it",
       QStringList{"Aa*A*01/01/1990*1*C:\\W*0.ecg*01/01/2020 09:00:00"} +
           QStringList(kList).replaceInStrings("C:\\W*3.ecg", "c:\\w\\*3.ecg"),
       {piet3, 3}, 4},
      {"its texts in another file only", twin, {piet3, 4}, 4},
      {"gone", QStringList(kList.mid(0, 2)) + kList.mid(3), {piet3, 3}, 3},
      {"gone from the last row", kList.mid(0, 2), {piet3, 3}, 2},
      {"a row that showed no line", kList, {"", 9}, 5},
      {"no row selected", kList, {"", 0}, 0},
      {"an empty list", {}, {piet3, 3}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RowOfKeptSelection(c.list, c.kept), c.row) << c.name;
}

// With no index file, the list is built from the recording files and sorted: Aarts comes first
// though written second. No index file is saved.
TEST(InitialiseIndexList, UsesTheIndexFileUncheckedElseTheRecordingsWithoutSaving) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  const QString dir = prefix.Path() + "/c/W";
  ASSERT_TRUE(QDir().mkpath(dir));
  fixtures::RecordText t;
  t.name = "Zwart";
  fixtures::WriteRecordingFile(dir + "/b.ecg", {fixtures::MakeRecord(RecordChannels{}, t)});
  t.name = "Aarts";
  fixtures::WriteRecordingFile(dir + "/a.ecg", {fixtures::MakeRecord(RecordChannels{}, t)});
  AppState state;
  state.settings.WorkDir = "C:\\W";
  InitialiseIndexList(state);
  ASSERT_EQ(state.EcgIndexList.size(), 2);
  EXPECT_TRUE(state.EcgIndexList[0].startsWith("Aarts*"));
  EXPECT_FALSE(FileExists(dir + "/MIJNPAT"));

  // An index file is used as read, so its line need not match any recording, and the line ending
  // is dropped.
  prefix.WriteFile("c/W/Mijnpat", "Only*one*line****\r\n");
  InitialiseIndexList(state);
  EXPECT_EQ(state.EcgIndexList, QStringList{"Only*one*line****"});
}

// The folder and file fields (5 and 6) are left out of the five grid columns.
TEST(GridRowOf, ShowsNamesNumberAndDateButNotTheFile) {
  EXPECT_EQ(GridRowOf(kList[1]),
            (RecordingGridRow{"Bakker", "Anna", "02/02/1950", "7", "02/01/2020 10:00:00"}));
}

// ident.xml at the drive root survives; only the work folder's copy is removed.
TEST(DeleteIdentFile, RemovesTheInterfaceFileOfTheWorkDirectoryOnly) {
  testing::TempPrefix prefix;
  const QString file = prefix.WriteFile("c/W/ident.xml", "<x/>");
  const QString rootFile = prefix.WriteFile("c/ident.xml", "<x/>");
  AppState state;
  state.settings.WorkDir = "C:\\W";
  DeleteIdentFile(state);
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(FileExists(rootFile));
}

// A relative work directory names one folder (from the program's start) at
// every step of every activation, although each step leaves the current
// directory in it: never "W/W".
TEST(InitialiseIndexList, ARelativeWorkDirectoryStaysTheSameFolder) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  const QString dir = prefix.Path() + "/c/W";
  fixtures::RecordText t;
  t.name = "Aarts";
  ASSERT_TRUE(QDir().mkpath(dir));
  fixtures::WriteRecordingFile(dir + "/a.ecg", {fixtures::MakeRecord(RecordChannels{}, t)});
  const QString ident = prefix.WriteFile("c/W/ident.xml", "<x/>");
  AppState state;
  state.settings.WorkDir = "W";
  // The second pass starts with currentDir left in c/W by the first, so a lookup relative to it
  // would reach c/W/W.
  for (int activation = 1; activation <= 2; ++activation) {
    SCOPED_TRACE(activation);
    EXPECT_EQ(EnsureWorkDir(state), "");
    EXPECT_EQ(state.currentDir.Path(), dir);
    InitialiseIndexList(state);
    ASSERT_EQ(state.EcgIndexList.size(), 1);
    EXPECT_TRUE(state.EcgIndexList[0].startsWith("Aarts*"));
    EXPECT_EQ(state.currentDir.Path(), dir);
  }
  // No nested W was ever created.
  EXPECT_FALSE(DirectoryExists(dir + "/W"));
  DeleteIdentFile(state);
  EXPECT_FALSE(FileExists(ident));
}

// A work directory that is not there gives an empty list; the recordings of
// the directory the program happens to be in are not listed under its name.
TEST(InitialiseIndexList, AMissingWorkDirectoryListsNothing) {
  // The current directory holds a recording, so an empty list proves it was not read in the work
  // folder's place.
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  const QString other = prefix.Path() + "/c/Other";
  ASSERT_TRUE(QDir().mkpath(other));
  fixtures::WriteRecordingFile(other + "/a.ecg", {fixtures::MakeRecord(RecordChannels{})});
  AppState state;
  ASSERT_TRUE(state.currentDir.Set(other));
  state.EcgIndexList = {"old"};
  // An absolute, a relative and an empty name; each clears the stale entry and leaves currentDir
  // where it was.
  for (const char* workDir : {"C:\\Missing", "Missing", ""}) {
    state.settings.WorkDir = workDir;
    InitialiseIndexList(state);
    EXPECT_TRUE(state.EcgIndexList.isEmpty()) << workDir;
    EXPECT_EQ(state.currentDir.Path(), other) << workDir;
  }
}

// What a user who may not use the work folder is told: what she lacks of
// reading, writing into and entering it, and whom to ask for what; nothing
// where she lacks nothing, or where it is not there (EnsureWorkDir says so).
TEST(WorkDirAccessMessage, SaysWhatTheUserLacksOnTheWorkFolder) {
  // Changing the folder's owner and running as another user both need root.
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  testing::TempPrefix prefix;
  const QString work = prefix.Path() + "/c/W";
  ASSERT_TRUE(QDir().mkpath(work + "/sub"));
  testing::LetEveryoneReach(work);
  // Runs as uid 23452; the messages show her group as 23450, which owns the folder after each
  // chown.
  const testing::OtherUser nurse{23452, 23452, {23450}, 022};
  // Mode and owner decide what she lacks. 02700 of another user denies everything, 02750 denies
  // only writing, and 02770 or her own 0700 deny nothing. The message shows the mode as ls does,
  // with 'S' for setgid without group execute and uid 0 as root.
  const struct {
    const char* what;
    const char* workDir;
    uid_t owner;
    mode_t mode;
    QString said;
  } cases[] = {
      {"another nurse's", "C:\\W", 23451, 02700,
       "User 23452 may not read, write into or enter the work folder \"C:\\W\" (drwx--S--- 23451:23450): ask "
       "23451 or the administrator to give its group 23450 read, write and enter permission (chmod g+rwx)."},
      {"the group's to read", "C:\\W", 0, 02750,
       "User 23452 may not write into the work folder \"C:\\W\" (drwxr-s--- root:23450): ask root or the "
       "administrator to give its group 23450 read, write and enter permission (chmod g+rwx)."},
      {"below one she may not enter", "C:\\W\\sub", 23451, 02700,
       "User 23452 may not enter a folder above the work folder \"C:\\W\\sub\"."},
      {"the group's", "C:\\W", 0, 02770, ""},
      {"her own", "C:\\W", 23452, 0700, ""},
      {"not there", "C:\\Missing", 0, 02770, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rewrites owner and mode, so cases do not depend on their order.
    ASSERT_EQ(::chown(QFile::encodeName(work).constData(), c.owner, 23450), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(work).constData(), c.mode), 0);
    // The state is built inside RunAsUser, so the check runs with the nurse's identity.
    const QString said = testing::RunAsUser(nurse, [&] {
      AppState state;
      state.settings.WorkDir = c.workDir;
      return WorkDirAccessMessage(state);
    });
    EXPECT_EQ(said, c.said);
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Sorted by last name as the index is; "Debakker" holds "bak" in the middle
// of the name and comes before the names that start with it.
const QStringList kSearchList = {
    "Aarts*Bea*01/01/1960*100*C:\\W*1.ecg*01/01/2020 10:00:00",
    "Debakker*Anna*02/02/1950*207*C:\\W*2.ecg*02/01/2020 10:00:00",
    "Bakker*Piet*03/03/1955*307*C:\\W*3.ecg*03/01/2020 10:00:00",
    "Bakker*Anneke*04/04/1944*400*C:\\W*4.ecg*04/01/2020 10:00:00",
    "Zwart*Jan*05/05/1970*5*C:\\W*5.ecg*05/01/2020 10:00:00",
};

// A case-insensitive match anywhere in the last name, where the first row in list order wins:
// "bak" hits Debakker on row 2 before Bakker on row 3. No match or empty text gives 0, so the
// selection stays.
TEST(SearchBoxes, LastNameSelectsTheFirstRowHoldingTheTextAnywhere) {
  struct Case {
    const char* text;
    int row;
  };
  const Case cases[] = {
      {"bak", 2},     // lower case, inside the name: the earlier row wins
      {"BAKKER", 2},  // "Debakker" holds it too
      {"zw", 5},
      {"aarts", 1},
      {"rts", 1},
      {"Smit", 0},  // no row: the selection stays
      {"", 0},      // an emptied box: the selection stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Test texts are ASCII, so fromLatin1 is exact.
    EXPECT_EQ(LastNameSearchRow(kSearchList, QString::fromLatin1(c.text)), c.row);
  }
  EXPECT_EQ(LastNameSearchRow({}, QStringLiteral("a")), 0);
}

// Searches one field from the row after `start`, without wrapping. Trace: "ann" from 2 skips row
// 3's Piet and finds row 4's Anneke; from 4 only row 5's Jan is left, so it falls back to 1. A
// start at the last row (5) has nothing to search and gives 0.
TEST(SearchBoxes, FieldBoxesSearchFromTheStartLineAndFallBackToRowOne) {
  using F = SearchField;
  struct Case {
    const char* what;
    F field;
    const char* text;
    int start;
    int row;
  };
  const Case cases[] = {
      {"first name, partial, any case", F::FirstName, "ann", 0, 2},
      {"first name from the line after row 2", F::FirstName, "ann", 2, 4},
      {"first name, no further match", F::FirstName, "ann", 4, 1},
      {"birth date", F::BirthDate, "04/04", 0, 4},
      {"birth date, year only", F::BirthDate, "1970", 0, 5},
      {"number inside the field", F::Number, "07", 0, 2},
      {"number from the line after row 2", F::Number, "07", 2, 3},
      {"no match at all", F::Number, "999", 0, 1},
      {"emptied box", F::FirstName, "", 0, 1},
      {"the field, not the line: a last name is no first name", F::FirstName, "Zwart", 0, 1},
      {"start past the last line: nothing happens", F::BirthDate, "1970", 5, 0},
      {"start on the last line", F::BirthDate, "1970", 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FieldSearchRow(kSearchList, c.field, QString::fromLatin1(c.text), c.start), c.row);
  }
  // An empty list gives 0, not the row 1 fallback.
  EXPECT_EQ(FieldSearchRow({}, F::Number, QStringLiteral("1"), 0), 0);
}

}  // namespace
}  // namespace vantrel
