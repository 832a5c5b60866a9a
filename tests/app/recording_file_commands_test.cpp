// Delete, export and import of recordings: each command's cancel, existing
// target, same file, success and failure, and the index lines that may not
// name what they name; and every command that stores or deletes a recording
// killed at any moment.

#include <chrono>
#include <functional>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "acquisition/recording_session.h"
#include "display/extract_commands.h"
#include "platform/binary_file.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/text_files.h"
#include "core/ecg_record_format.h"
#include "core/language.h"
#include "core/pending_index_lines.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "app/recording_file_commands.h"
#include "tests/app/fake_main_window_host.h"
#include "tests/support/child_processes.h"
#include "tests/support/other_user.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"


namespace vantrel {
namespace {

using A = ScriptedAnswer;

class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SelectStringTable(Build::Vantrel32);
    ASSERT_TRUE(QDir().mkpath(workDir));
    ASSERT_TRUE(QDir().mkpath(otherDir));
    state.settings.WorkDir = QStringLiteral("C:\\Work");
    state.settings.Dirs = {QStringLiteral("C:\\Work"), QStringLiteral("C:\\Other"), QString(), QString()};
    state.settings.Taal = 3;
  }
  void Recording(const QString& dir, const QString& file, const QString& name) {
    fixtures::RecordText t;
    t.name = name;
    static const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg();
    fixtures::WriteRecordingFile(dir + "/" + file, {fixtures::MakeRecord(ecg, t)});
  }
  // Recordings A, B, C (rows 1 to 3) indexed in the work directory.
  void ThreeRecordings() {
    Recording(workDir, "a.ecg", "Adams");
    Recording(workDir, "b.ecg", "Baker");
    Recording(workDir, "c.ecg", "Clark");
    ReindexWorkDir(state);
    ASSERT_EQ(state.EcgIndexList.size(), 3);
  }
  QStringList IndexedFiles() {
    QStringList lines;
    if (!LoadIndexFile(workDir, lines)) return {};
    QStringList files;
    for (const QString& line : lines) files << SplitIndexLine(line).value(5);
    return files;
  }
  static QStringList SortedFiles(const QString& dir) {
    QStringList files = ListFiles(dir, "*.ecg");
    files.sort();
    return files;
  }
  QString Text(int n) const { return StringText(StringId(n, 3)); }
  void Run(void (*command)(AppState&, MainWindowHost&)) {
    RunGuarded([&] { command(state, host); });
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  QString workDir = prefix.Path() + "/c/Work";
  QString otherDir = prefix.Path() + "/c/Other";
  AppState state;
  FakeMainWindowHost host{state};
};

// --- delete -------------------------------------------------------------------------

TEST_F(FileCommandsTest, DeleteAsksTwiceWithTheFullNameAndRemovesOnlyAfterTwoYes) {
  struct Case {
    const char* what;
    std::vector<int> answers;
    bool deleted;
  };
  const Case cases[] = {
      {"first No", {mrNo}, false},
      {"second No", {mrYes, mrNo}, false},
      {"two Yes", {mrYes, mrYes}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeRecordings();
    host.row = 2;
    host.calls.clear();
    dialogs->Clear();
    for (int a : c.answers) dialogs->Answer(A::Button(a));
    Run(DeleteSelectedRecording);
    const auto asked = dialogs->CallsOf(DialogCallKind::Message);
    ASSERT_EQ(asked.size(), c.answers.size());
    EXPECT_EQ(asked[0].text, "Delete Baker Jan 01/02/1950  (b.ecg) ?");
    EXPECT_EQ(asked[0].buttons, mbYesNo);
    EXPECT_EQ(FileExists(workDir + "/b.ecg"), !c.deleted);
    if (c.deleted) {
      EXPECT_EQ(IndexedFiles(), (QStringList{"a.ecg", "c.ecg"}));
      EXPECT_EQ(host.calls, (QStringList{"InitialiseData", "LoadClick"}));
      EXPECT_EQ(state.CurrentEcgFile, "c.ecg");  // row 2 now
    } else {
      EXPECT_EQ(IndexedFiles(), (QStringList{"a.ecg", "b.ecg", "c.ecg"}));
      EXPECT_TRUE(host.calls.isEmpty());
    }
  }
}

TEST_F(FileCommandsTest, DeleteRefusesWhatItMayNotOrCannotDelete) {
  Recording(otherDir, "x.ecg", "Xavier");
  struct Case {
    const char* what;
    QStringList lines;
    QString message;
  };
  const QString a = "Adams*Jan*01/02/1950*1*C:\\Work*a.ecg*01/01/2020 10:00:00";
  const QString b = "Baker*Jan*01/02/1950*1*C:\\Work*b.ecg*01/01/2020 10:00:00";
  const Case cases[] = {
      {"two recordings", {a, b}, kDeleteAllTracesMessage},
      // MIJNPAT can be edited: a line naming another folder deletes nothing.
      {"another folder", {"Xavier*J*1*1*C:\\Other*x.ecg*1", a, b}, "not in the work directory"},
      {"missing file", {"Zed*J*1*1*C:\\Work*gone.ecg*1", a, b}, kNotDeletedMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording(workDir, "a.ecg", "Adams");
    state.EcgIndexList = c.lines;
    SaveIndexFile(workDir, c.lines);
    host.row = 1;
    host.calls.clear();
    dialogs->Clear();
    dialogs->Answer(A::Button(mrYes)).Answer(A::Button(mrYes));
    Run(DeleteSelectedRecording);
    ASSERT_FALSE(dialogs->Messages().isEmpty());
    EXPECT_TRUE(dialogs->Messages().last().contains(c.message))
        << dialogs->Messages().join('|').toStdString();
    EXPECT_TRUE(FileExists(otherDir + "/x.ecg"));
    EXPECT_TRUE(FileExists(workDir + "/a.ecg"));
    EXPECT_EQ(state.EcgIndexList, c.lines);
    QStringList saved;
    ASSERT_TRUE(LoadIndexFile(workDir, saved));
    EXPECT_EQ(saved, c.lines);
    EXPECT_TRUE(host.calls.isEmpty());
  }
}

// A recording another user made, in a folder whose sticky bit keeps it
// from her: the delete names the file, says why she may not and whom to
// ask, and deletes nothing.
TEST_F(FileCommandsTest, ADeleteTheFolderRefusesNamesTheFileAndWhomToAsk) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  ThreeRecordings();
  testing::LetEveryoneReach(workDir);
  ASSERT_EQ(::chmod(QFile::encodeName(workDir).constData(), 01777), 0);
  host.row = 2;
  const QString said = testing::RunAsUser({23452, 23452, {}, 022}, [&] {
    dialogs->Answer(A::Button(mrYes)).Answer(A::Button(mrYes));
    Run(DeleteSelectedRecording);
    return dialogs->Messages().value(2);
  });
  EXPECT_EQ(said, QString("Cannot delete file \"C:\\Work\\b.ecg\": Operation not permitted. User 23452 may not "
                          "replace or remove it (-rw-r--r-- root:root): its folder (drwxrwxrwt root:root) has the "
                          "sticky bit, with which only a file's owner may; ask root or the administrator to take "
                          "that bit off the folder (chmod -t): not deleted"));
  EXPECT_TRUE(FileExists(workDir + "/b.ecg"));
  EXPECT_EQ(IndexedFiles(), (QStringList{"a.ecg", "b.ecg", "c.ecg"}));
}

// ptb.ecg and PTB.ECG, two recordings copied in by another tool: Delete of
// one row removes that file and its line, never the other's.
TEST_F(FileCommandsTest, DeleteOfOneOfTwoNamesThatDifferInCaseRemovesOneLine) {
  for (const char* deleted : {"PTB.ECG", "ptb.ecg"}) {
    SCOPED_TRACE(deleted);
    QDir(workDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(workDir));
    ThreeRecordings();
    Recording(workDir, "ptb.ecg", "Alpha");
    Recording(workDir, "PTB.ECG", "Delta");
    ReindexWorkDir(state);
    ASSERT_EQ(IndexedFiles().size(), 5);
    host.row = IndexedFiles().indexOf(deleted) + 1;
    dialogs->Clear();
    dialogs->Answer(A::Button(mrYes)).Answer(A::Button(mrYes));
    Run(DeleteSelectedRecording);
    const QString kept = QString(deleted) == "PTB.ECG" ? "ptb.ecg" : "PTB.ECG";
    QStringList expected{"a.ecg", "b.ecg", "c.ecg", kept};
    expected.sort();
    EXPECT_FALSE(QFileInfo(workDir + "/" + deleted).exists());
    EXPECT_EQ(SortedFiles(workDir), expected);
    QStringList indexed = IndexedFiles();
    indexed.sort();
    EXPECT_EQ(indexed, expected);
  }
}

// Another program holds the work folder's lock (stopped in a reindex):
// Import copies and Delete deletes, each says once that its index change
// waits, and the index's next write, whoever makes it, brings the index in
// line with the folder.
TEST_F(FileCommandsTest, ImportAndDeleteUnderAnotherProgramsLockChangeTheIndexWithItsNextWrite) {
  ThreeRecordings();
  Recording(otherDir, "imp.ecg", "Imported");
  {
    const FolderLock held = LockRecordingFolder(workDir);
    const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
    dialogs->Answer(A::Text(otherDir + "/imp.ecg"));
    Run(ImportRecording);
    EXPECT_EQ(dialogs->Messages().size(), 1);
    EXPECT_TRUE(dialogs->Messages().value(0).contains(
        "is locked by another program; the recording \"imp.ecg\" is added to it with the index's next write"))
        << dialogs->Messages().join('|').toStdString();
    EXPECT_FALSE(host.calls.contains("UpdateSpeedButtonClick"));  // it would only wait again
    EXPECT_TRUE(FileExists(workDir + "/imp.ecg"));

    host.row = 2;
    dialogs->Clear();
    dialogs->Answer(A::Button(mrYes)).Answer(A::Button(mrYes));
    Run(DeleteSelectedRecording);
    EXPECT_FALSE(FileExists(workDir + "/b.ecg"));
    ASSERT_EQ(dialogs->Messages().size(), 3);
    EXPECT_TRUE(dialogs->Messages()[2].contains(
        "is locked by another program; the line of the recording \"b.ecg\" is removed from it with the index's "
        "next write"))
        << dialogs->Messages().join('|').toStdString();
  }
  EXPECT_EQ(IndexedFiles(), (QStringList{"a.ecg", "b.ecg", "c.ecg"}));
  // The next write: another program's extract.
  Recording(workDir, "e.ecg", "Evers");
  AppState other;
  other.settings = state.settings;
  AddRecordingToIndex(other, other.settings.WorkDir, "e.ecg");
  EXPECT_EQ(IndexedFiles(), (QStringList{"a.ecg", "c.ecg", "e.ecg", "imp.ecg"}));
  EXPECT_EQ(ReadTextLines(workDir + "/MIJNPAT").filter("imp.ecg").value(0).left(9), "Imported*");
}

// A name Windows reads as a device names no file: the import refuses it
// before anything is copied, with the rule for a recording's name.
TEST_F(FileCommandsTest, ImportRefusesANameWindowsReadsAsADevice) {
  ThreeRecordings();
  const QStringList indexBefore = IndexedFiles();
  for (const char* name : {"CON.ecg", "com1.ECG", "Nul.ecg", "aux"}) {
    SCOPED_TRACE(name);
    fixtures::WriteBytes(otherDir + "/" + name, fixtures::ReadBytes(workDir + "/a.ecg"));
    host.calls.clear();
    dialogs->Clear();
    dialogs->Answer(A::Text(otherDir + "/" + name));
    Run(ImportRecording);
    ASSERT_EQ(dialogs->Messages().size(), 1);
    EXPECT_TRUE(dialogs->Messages()[0].contains("not by a device of Windows")) << dialogs->Messages()[0].toStdString();
    EXPECT_EQ(SortedFiles(workDir), (QStringList{"a.ecg", "b.ecg", "c.ecg"}));
    EXPECT_EQ(QDir(workDir).entryList(QDir::Files | QDir::Hidden).size(), 4);  // and MIJNPAT
    EXPECT_EQ(IndexedFiles(), indexBefore);
    EXPECT_TRUE(host.calls.isEmpty());
  }
}

// Vantrel16 lets the user delete down to the last recording; with none
// left it says "No Ecg found" and the next load finds nothing.
TEST_F(FileCommandsTest, TheParallelProgramDeletesTheLastRecordingAndThenSaysNoEcgFound) {
  AppState parallel(Build::Vantrel16);
  parallel.settings = state.settings;
  FakeMainWindowHost parallelHost{parallel};
  Recording(workDir, "a.ecg", "Adams");
  ReindexWorkDir(parallel);
  ASSERT_EQ(parallel.EcgIndexList.size(), 1);
  dialogs->Answer(A::Button(mrYes)).Answer(A::Button(mrYes));
  RunGuarded([&] { DeleteSelectedRecording(parallel, parallelHost); });
  EXPECT_FALSE(FileExists(workDir + "/a.ecg"));
  EXPECT_TRUE(parallel.EcgIndexList.isEmpty());
  EXPECT_TRUE(IndexedFiles().isEmpty());
  EXPECT_EQ(parallelHost.calls, (QStringList{"InitialiseData", "LoadClick"}));
  ASSERT_FALSE(dialogs->Messages().isEmpty());
  EXPECT_EQ(dialogs->Messages().last(), kNoEcgFoundMessage);  // the reload after it

  dialogs->Clear();
  parallelHost.calls.clear();
  RunGuarded([&] { DeleteSelectedRecording(parallel, parallelHost); });
  EXPECT_EQ(dialogs->Messages(), QStringList{kNoRecordingToDeleteMessage});
  EXPECT_TRUE(parallelHost.calls.isEmpty());
}

// --- export -------------------------------------------------------------------------

TEST_F(FileCommandsTest, ExportCopiesUnderItsOwnNameAndSaysHowItEnded) {
  struct Case {
    const char* what;
    QString existing;          // bytes of a file already at the target; empty: none
    std::vector<A> answers;    // save dialog, then overwrite question
    QString chosenFolder;      // where the save dialog points
    QStringList messages;      // after the dialogs
    QByteArray targetAfter;    // "" none, "copy" the recording, else as it was
  };
  const QString exportDir = prefix.Path() + "/c/Export";
  const QString ok = StringText(StringId(241, 3));
  const QString cancelled = StringText(StringId(242, 3));
  const QString overwrite = StringText(StringId(240, 3));
  const Case cases[] = {
      {"dialog cancelled", "", {A::Cancel()}, exportDir, {}, ""},
      {"new file", "", {A::Text(exportDir + "/other name.ecg")}, exportDir, {ok}, "copy"},
      {"exists, No", "old", {A::Text(exportDir + "/b.ecg"), A::Button(mrNo)}, exportDir, {overwrite, cancelled}, "old"},
      {"exists, Yes", "old", {A::Text(exportDir + "/b.ecg"), A::Button(mrYes)}, exportDir, {overwrite, ok}, "copy"},
      {"missing folder", "", {A::Text(exportDir + "/none/b.ecg")}, exportDir + "/none", {"", cancelled}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(exportDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(exportDir));
    ThreeRecordings();
    const QByteArray source = ReadWholeFile(workDir + "/b.ecg");
    if (!c.existing.isEmpty()) prefix.WriteFile("c/Export/b.ecg", c.existing.toUtf8());
    host.row = 2;
    host.calls.clear();
    dialogs->Clear();
    for (const A& a : c.answers) dialogs->Answer(a);
    state.currentDir.Set(exportDir);
    Run(ExportSelectedRecording);

    const auto saves = dialogs->CallsOf(DialogCallKind::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].file.title, kExportDialogTitle);
    EXPECT_EQ(saves[0].file.fileName, "b.ecg");
    QStringList messages = dialogs->Messages();
    if (c.messages.value(0).isEmpty() && !c.messages.isEmpty()) messages[0] = "";  // the platform's own error text
    EXPECT_EQ(messages, c.messages);
    const QString target = c.chosenFolder + "/b.ecg";
    if (c.targetAfter.isEmpty()) {
      EXPECT_FALSE(FileExists(target));
    } else {
      EXPECT_EQ(ReadWholeFile(target), c.targetAfter == "copy" ? source : c.targetAfter);
    }
    EXPECT_EQ(ReadWholeFile(workDir + "/b.ecg"), source);
    EXPECT_EQ(state.currentDir.Path(), workDir);
    EXPECT_EQ(host.calls, QStringList{"EnableAnalysisCommands"});
  }
}

TEST_F(FileCommandsTest, ExportNeverCopiesARecordingOntoItself) {
  ThreeRecordings();
  const QByteArray source = ReadWholeFile(workDir + "/b.ecg");
  host.row = 2;
  dialogs->Answer(A::Text(workDir + "/b.ecg")).Answer(A::Button(mrYes));
  Run(ExportSelectedRecording);
  const QStringList messages = dialogs->Messages();
  ASSERT_EQ(messages.size(), 3);
  EXPECT_EQ(messages[0], StringText(StringId(240, 3)));
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::Message)[1].kind, MsgKind::Error);
  EXPECT_EQ(messages[2], StringText(StringId(242, 3)));
  EXPECT_EQ(ReadWholeFile(workDir + "/b.ecg"), source);
}

// A link at the copy's name (back to another recording of the work folder)
// is replaced by the copy after the overwrite question: the recording it led
// to keeps its bytes, and the message says what happened.
TEST_F(FileCommandsTest, ACopyTakesThePlaceOfALinkAndTheRecordingItLedToStays) {
  struct Case {
    const char* what;
    void (*command)(AppState&, MainWindowHost&);
    QString link;    // where the link is: the copy's target
    QString source;  // the recording copied
    QStringList messages;
  };
  const QString exportDir = prefix.Path() + "/c/Export";
  const Case cases[] = {
      {"export", ExportSelectedRecording, exportDir + "/b.ecg", workDir + "/b.ecg",
       {StringText(StringId(240, 3)), StringText(StringId(241, 3))}},
      {"import", ImportRecording, workDir + "/d.ecg", otherDir + "/d.ecg", {StringText(StringId(240, 3))}},
  };
  Recording(otherDir, "d.ecg", "Dorsey");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(exportDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(exportDir));
    QFile::remove(workDir + "/d.ecg");
    ThreeRecordings();
    const QByteArray a = ReadWholeFile(workDir + "/a.ecg");
    const QByteArray copied = ReadWholeFile(c.source);
    ASSERT_TRUE(QFile::link(workDir + "/a.ecg", c.link));
    host.row = 2;
    dialogs->Clear();
    dialogs->Answer(A::Text(c.command == ImportRecording ? c.source : c.link)).Answer(A::Button(mrYes));
    Run(c.command);
    EXPECT_EQ(dialogs->Messages(), c.messages);
    EXPECT_EQ(ReadWholeFile(workDir + "/a.ecg"), a);
    EXPECT_FALSE(QFileInfo(c.link).isSymLink());
    EXPECT_EQ(ReadWholeFile(c.link), copied);
  }
}

TEST_F(FileCommandsTest, ExportWithAnEmptyIndexDoesNothing) {
  Run(ExportSelectedRecording);
  EXPECT_TRUE(dialogs->Calls().empty());
  EXPECT_TRUE(host.calls.isEmpty());
}

// --- import -------------------------------------------------------------------------

TEST_F(FileCommandsTest, ImportCopiesIntoTheWorkDirectoryAndReindexesAfterACopyOnly) {
  struct Case {
    const char* what;
    bool existing;           // d.ecg already in the work directory
    std::vector<A> answers;  // open dialog, then overwrite question
    int errors;              // error boxes
    bool reindexed;
  };
  const Case cases[] = {
      {"dialog cancelled", false, {A::Cancel()}, 0, false},
      {"new file", false, {A::Text("SOURCE")}, 0, true},
      {"exists, No", true, {A::Text("SOURCE"), A::Button(mrNo)}, 0, false},
      {"exists, Yes", true, {A::Text("SOURCE"), A::Button(mrYes)}, 0, true},
      {"the work directory's own file", true, {A::Text("OWN"), A::Button(mrYes)}, 1, false},
      {"missing source", false, {A::Text("MISSING")}, 1, false},
  };
  Recording(otherDir, "d.ecg", "Dorsey");
  const QByteArray imported = ReadWholeFile(otherDir + "/d.ecg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(workDir + "/d.ecg");
    ThreeRecordings();
    if (c.existing) prefix.WriteFile("c/Work/d.ecg", "old");
    const QByteArray before = ReadWholeFile(workDir + "/" + (c.existing ? "d.ecg" : "a.ecg"));
    host.calls.clear();
    dialogs->Clear();
    for (A a : c.answers) {
      if (a.text == "SOURCE") a.text = otherDir + "/d.ecg";
      if (a.text == "OWN") a.text = workDir + "/d.ecg";
      if (a.text == "MISSING") a.text = otherDir + "/none.ecg";
      dialogs->Answer(a);
    }
    Run(ImportRecording);

    const auto opens = dialogs->CallsOf(DialogCallKind::OpenFile);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].file.title, StringText(StringId(243, 3)));
    int errors = 0;
    for (const DialogCall& call : dialogs->CallsOf(DialogCallKind::Message)) errors += call.kind == MsgKind::Error;
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(host.calls.contains("UpdateSpeedButtonClick"), c.reindexed);
    EXPECT_EQ(IndexedFiles().contains("d.ecg"), c.reindexed);
    if (c.reindexed) {
      EXPECT_EQ(ReadWholeFile(workDir + "/d.ecg"), imported);
    } else if (c.existing) {
      EXPECT_EQ(ReadWholeFile(workDir + "/d.ecg"), before);
    }
    EXPECT_EQ(state.currentDir.Path(), workDir);
    // No success message: the grid shows the recording.
    EXPECT_EQ(dialogs->CallsOf(DialogCallKind::ShowMessage).size(), 0u);
  }
}

// Names compare without case: a recording of the same name in another case
// is the one asked about and replaced, never a second file beside it.
TEST_F(FileCommandsTest, ImportAndExportFindTheTargetWhateverTheCaseOfItsName) {
  const QString overwrite = StringText(StringId(240, 3));
  Recording(otherDir, "D.ECG", "Dorsey");
  const QByteArray imported = ReadWholeFile(otherDir + "/D.ECG");
  for (const auto answer : {mrNo, mrYes}) {
    SCOPED_TRACE(answer == mrYes ? "import, Yes" : "import, No");
    QFile::remove(workDir + "/d.ecg");
    ThreeRecordings();
    prefix.WriteFile("c/Work/d.ecg", "old");
    const QStringList indexBefore = IndexedFiles();
    dialogs->Clear();
    dialogs->Answer(A::Text(otherDir + "/D.ECG")).Answer(A::Button(answer));
    Run(ImportRecording);
    EXPECT_EQ(dialogs->Messages(), QStringList{overwrite});
    EXPECT_EQ(SortedFiles(workDir), (QStringList{"a.ecg", "b.ecg", "c.ecg", "d.ecg"}));
    EXPECT_EQ(ReadWholeFile(workDir + "/d.ecg"), answer == mrYes ? imported : QByteArray("old"));
    if (answer == mrNo) {
      EXPECT_EQ(IndexedFiles(), indexBefore);
    }
    EXPECT_EQ(IndexedFiles().count("d.ecg") + IndexedFiles().count("D.ECG"), answer == mrYes ? 1 : 0);
  }

  const QString exportDir = prefix.Path() + "/c/Export";
  ASSERT_TRUE(QDir().mkpath(exportDir));
  prefix.WriteFile("c/Export/B.ECG", "old");
  QFile::remove(workDir + "/d.ecg");
  ThreeRecordings();
  host.row = 2;
  dialogs->Clear();
  dialogs->Answer(A::Text(exportDir + "/b.ecg")).Answer(A::Button(mrYes));
  Run(ExportSelectedRecording);
  EXPECT_EQ(dialogs->Messages(), (QStringList{overwrite, StringText(StringId(241, 3))}));
  EXPECT_EQ(SortedFiles(exportDir), QStringList{"B.ECG"});
  EXPECT_EQ(ReadWholeFile(exportDir + "/B.ECG"), ReadWholeFile(workDir + "/b.ecg"));
}

// What the user is told names files as the settings and the index do, by
// drive; a file chosen outside the prefix keeps its host path.
TEST_F(FileCommandsTest, CopyAndDeleteMessagesNameFilesByTheirDrive) {
  QTemporaryDir outside;
  ASSERT_TRUE(outside.isValid());
  Recording(otherDir, "d.ecg", "Dorsey");
  Recording(otherDir, "x.ecg", "Xavier");
  const QString exportDir = prefix.Path() + "/c/Export";
  struct Case {
    const char* what;
    void (*command)(AppState&, MainWindowHost&);
    QStringList indexLines;  // empty: the three recordings
    std::vector<A> answers;
    QString named;
  };
  const QString xLine = "Xavier*J*1*1*C:\\Other*x.ecg*1";
  const Case cases[] = {
      {"export into a missing folder", ExportSelectedRecording, {}, {A::Text(exportDir + "/none/b.ecg")},
       "\"C:\\Export\\none\\b.ecg\""},
      {"export onto itself", ExportSelectedRecording, {}, {A::Text(workDir + "/b.ecg"), A::Button(mrYes)},
       "\"C:\\Work\\b.ecg\" and \"C:\\Work\\b.ecg\" are the same file"},
      {"import a missing file", ImportRecording, {}, {A::Text(otherDir + "/none.ecg")}, "\"C:\\Other\\none.ecg\""},
      {"import the work directory's own file", ImportRecording, {}, {A::Text(workDir + "/b.ecg"), A::Button(mrYes)},
       "\"C:\\Work\\b.ecg\" and \"C:\\Work\\b.ecg\" are the same file"},
      {"import from outside the prefix", ImportRecording, {}, {A::Text(outside.path() + "/none.ecg")},
       "\"" + outside.path() + "/none.ecg\""},
      {"delete in another folder", DeleteSelectedRecording, {xLine, xLine, xLine}, {}, "\"C:\\Other\\x.ecg\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(exportDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(exportDir));
    ThreeRecordings();
    if (!c.indexLines.isEmpty()) state.EcgIndexList = c.indexLines;
    host.row = 2;
    dialogs->Clear();
    for (const A& a : c.answers) dialogs->Answer(a);
    Run(c.command);
    const QString shown = dialogs->Messages().join('|');
    EXPECT_TRUE(shown.contains(c.named)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(prefix.Path())) << shown.toStdString();
  }
}

// --- killed at any moment -------------------------------------------------------------

// The commands that store or delete a recording (the recording window, an
// extract, an import, a delete), each killed at one moment after another of
// its work, from its first step to its end, while two older changes wait:
// the next write of the index by another program (an add or a reindex)
// indexes the folder as a reindex does and removes what the killed command
// left.
TEST_F(FileCommandsTest, ACommandKilledAtAnyMomentLeavesTheNextWriteIndexingTheFolderAsAReindexDoes) {
  // What the extract shows and the import copies, in another folder.
  Recording(otherDir, "viewed.ecg", "Viewed");
  Recording(otherDir, "b.ecg", "Imported");
  // a.ecg, b.ecg, c.ecg indexed, and two changes left by programs that
  // could not get the lock: x.ecg (deleted since) and y.ecg (stored); the
  // command's program as it is when the command starts.
  const auto folder = [&] {
    QDir(workDir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(workDir));
    for (const char* name : {"a", "b", "c", "x"}) Recording(workDir, QString(name) + ".ecg", QString(name).toUpper());
    AppState indexer;
    indexer.settings = state.settings;
    ReindexWorkDir(indexer);
    ASSERT_TRUE(DeleteFile(workDir + "/x.ecg"));
    LeaveWaitingIndexChange(workDir, {WaitingIndexChange::Kind::Remove, "C:\\Work", "x.ecg"});
    Recording(workDir, "y.ecg", "Y");
    LeaveWaitingIndexChange(workDir, {WaitingIndexChange::Kind::Add, "C:\\Work", "y.ecg"});
    state.EcgIndexList = ReadTextLines(workDir + "/MIJNPAT");
    state.currentDir.Set(otherDir);
    state.CurrentEcgFile = "viewed.ecg";
    state.RecordIndex = 0;
    LoadEcgRecord(state);
    host.row = 2;  // b.ecg
    dialogs->Clear();
  };
  const auto index = [&] { return ReadTextLines(workDir + "/MIJNPAT"); };
  fixtures::RecordText recorded;
  recorded.name = "Recorded";
  const QByteArray record = EncodeRecord(fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(), recorded));
  const QDateTime when(QDate(2026, 12, 16), QTime(10, 0, 0));
  const struct {
    const char* what;
    std::function<void()> command;
    std::function<bool(const QString&)> done;  // of the index after a whole run
  } commands[] = {
      {"a recording window",
       [&] {
         WindowRecordingFile file(state);
         file.ChooseMode(when, true);
         file.Append(record);
         file.Append(record);
         QStringList errors;
         file.Finish(errors);
       },
       [](const QString& lines) { return lines.contains("Recorded*"); }},
      {"an extract", [&] { ExtractRecording(state, {"new1.ecg", "Nieuw", "Jan", "01/01/1960", "1"}, when); },
       [](const QString& lines) { return lines.contains("Nieuw*Jan*01/01/1960*1*C:\\Work*new1.ecg"); }},
      {"an import over b.ecg",
       [&] {
         dialogs->Answer(A::Text(otherDir + "/b.ecg"));
         dialogs->Answer(A::Button(mrYes));  // replace it
         ImportRecording(state, host);
       },
       [](const QString& lines) { return lines.contains("Imported*") && !lines.contains("\nB*"); }},
      {"a delete of b.ecg",
       [&] {
         dialogs->Answer(A::Button(mrYes));
         dialogs->Answer(A::Button(mrYes));
         DeleteSelectedRecording(state, host);
       },
       [](const QString& lines) { return !lines.contains("b.ecg"); }},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.what);
    // How long the whole command takes here, started as it is below.
    folder();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(testing::RunToItsEnd(c.command));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(c.done(index().join('\n'))) << index().join('\n').toStdString();
    constexpr int kMoments = 40;
    for (int k = 0; k <= kMoments; ++k) {
      SCOPED_TRACE(k);
      folder();
      testing::RunKilledAfter(whole * k / kMoments, c.command);
      // Another program's next write of the index: it stores a.ecg again,
      // or it reindexes. Nothing the killed command left stays: no change,
      // no temporary file, no empty recording.
      AppState next;
      next.settings = state.settings;
      if (k % 2 == 0) {
        AddRecordingToIndex(next, "C:\\Work", "a.ecg");
      } else {
        ReindexWorkDir(next);
      }
      const QStringList written = index();
      EXPECT_EQ(QDir(workDir).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\.")),
                QStringList());
      for (const QString& name : ListFiles(workDir, "*.ecg")) EXPECT_GT(FileSize(workDir + "/" + name), 0) << name.toStdString();
      AppState reindexer;
      reindexer.settings = state.settings;
      ReindexWorkDir(reindexer);
      EXPECT_EQ(written, index());
      EXPECT_FALSE(written.join('\n').contains("x.ecg"));
      EXPECT_TRUE(written.join('\n').contains("y.ecg"));
      if (HasFailure()) break;
    }
  }
}

}  // namespace
}  // namespace vantrel
