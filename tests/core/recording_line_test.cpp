// Which index line names a recording: one recording has one line however the
// work folder is written, and the line of "this recording" is found by the
// folder its text names, never by the text.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/pending_index_lines.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"
#include "platform/files.h"
#include "platform/text_files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// The index of C:\Vantrel32 as the program made it, the work folder written
// "C:\Vantrel32": ptb.ecg (Peters) and aarts.ecg.
class RecordingLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(hostDir));
    Write("ptb.ecg", "Peters");
    Write("aarts.ecg", "Aarts");
    state.settings.Taal = 3;
    state.settings.WorkDir = "C:\\Vantrel32";
    ReindexWorkDir(state);
    ASSERT_EQ(Index().size(), 2);
  }
  void Write(const QString& name, const QString& patient) {
    fixtures::RecordText text;
    text.name = patient;
    text.dateText = "01/10/2020 10:00:00";
    fixtures::WriteRecordingFile(hostDir + "/" + name, {fixtures::MakeRecord(RecordChannels{}, text)});
  }
  QStringList Index() const { return ReadTextLines(hostDir + "/MIJNPAT"); }
  // The index lines naming a file called ptb.ecg, whatever their folder.
  QStringList PtbLines() const {
    QStringList lines;
    for (const QString& line : Index()) {
      if (SplitIndexLine(line)[5].startsWith("ptb.ecg", Qt::CaseInsensitive)) lines << line;
    }
    return lines;
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  QString hostDir = prefix.Path() + "/c/Vantrel32";
  AppState state;
};

// Every way the settings, a dialog or an edited index may write the folder
// and the name of the one recording C:\Vantrel32\ptb.ecg.
struct Spelling {
  const char* dir;
  const char* fileName;
};
const Spelling kSameRecording[] = {
    {"C:\\Vantrel32.", "ptb.ecg"},      {"C:\\Vantrel32\\", "ptb.ecg"},
    {"C:/Vantrel32", "ptb.ecg"},        {"\\\\?\\C:\\Vantrel32", "ptb.ecg"},
    {"c:\\VANTREL32", "ptb.ecg"},       {"C:\\Vantrel32", "PTB.ECG"},
    {"C:\\Vantrel32", "ptb.ecg."},      {"C:\\Link", "ptb.ecg"},  // a link to the folder
    {"Vantrel32", "ptb.ecg"},           // relative: from the root of drive C
};

TEST_F(RecordingLineTest, EverySpellingOfTheFolderAndNameIsOneRecordingWithOneLine) {
  ASSERT_TRUE(QFile::link(hostDir, prefix.Path() + "/c/Link"));
  const QString original = PtbLines().value(0);
  ASSERT_FALSE(original.isEmpty());
  for (const Spelling& s : kSameRecording) {
    SCOPED_TRACE(std::string(s.dir) + " " + s.fileName);
    EXPECT_TRUE(RecordingLineMatch(s.dir, s.fileName).Names(original));
    EXPECT_TRUE(NameOneFolder(s.dir, "C:\\Vantrel32"));

    // The extract and the recording windows add the file's line: it takes
    // the place of the line the index has for it, and names the folder as
    // the reindex does and the file as the folder holds it.
    AddRecordingToIndex(state, s.dir, s.fileName);
    ASSERT_EQ(PtbLines().size(), 1);
    EXPECT_EQ(SplitIndexLine(PtbLines()[0]).mid(4, 2), (QStringList{"C:\\Vantrel32", "ptb.ecg"}));
    EXPECT_EQ(Index().size(), 2);
    EXPECT_EQ(state.EcgIndexList, Index());

    // Delete removes it by a line written the original way.
    const QByteArray file = fixtures::ReadBytes(hostDir + "/ptb.ecg");
    ASSERT_TRUE(DeleteFile(hostDir + "/ptb.ecg"));
    RemoveRecordingFromIndex(state, "C:\\Vantrel32", RecordingLineMatch(original));
    EXPECT_EQ(PtbLines(), QStringList());
    fixtures::WriteBytes(hostDir + "/ptb.ecg", file);
    AddRecordingToIndex(state, "C:\\Vantrel32", "ptb.ecg");
    ASSERT_EQ(PtbLines(), QStringList{original});
  }
}

TEST_F(RecordingLineTest, OtherFoldersAndNamesAreOtherRecordings) {
  ASSERT_TRUE(QDir().mkpath(prefix.Path() + "/c/Vantrel33"));
  ASSERT_TRUE(QDir().mkpath(hostDir + "/sub"));
  const QString original = PtbLines().value(0);
  const Spelling others[] = {
      {"C:\\Vantrel33", "ptb.ecg"},  {"C:\\Vantrel32\\sub", "ptb.ecg"}, {"C:\\Vantrel32", "ptb2.ecg"},
      {"C:\\Vantrel3", "ptb.ecg"},   {"D:\\Vantrel32", "ptb.ecg"},      {"C:\\Vantrel32", "ptb.ecg.ecg"},
  };
  for (const Spelling& s : others) {
    SCOPED_TRACE(std::string(s.dir) + " " + s.fileName);
    EXPECT_FALSE(RecordingLineMatch(s.dir, s.fileName).Names(original));
  }
  // A line of another folder's recording under the same name stays when
  // this one's is replaced.
  const QString other = "Other*O*01/01/1950*3*C:\\Vantrel33*ptb.ecg*01/10/2020 10:00:00";
  SaveIndexFile(hostDir, Index() << other);
  AddRecordingToIndex(state, "C:\\Vantrel32.", "ptb.ecg");
  EXPECT_EQ(PtbLines().size(), 2);
  EXPECT_TRUE(Index().contains(other));
}

// Two files whose names differ only in case (copied in by another tool; the
// reindex lists both) are two recordings: each keeps its own line whatever
// is stored over the other, and a delete of one removes one line. A
// spelling with no file of its own still names the file Windows finds.
TEST_F(RecordingLineTest, TwoFilesWhoseNamesDifferOnlyInCaseKeepTwoLines) {
  const auto lineOf = [&](const QString& name) {
    for (const QString& line : Index()) {
      if (SplitIndexLine(line)[5] == name) return line;
    }
    return QString();
  };
  const auto twoFiles = [&] {
    Write("ptb.ecg", "Peters");
    Write("PTB.ECG", "Dirks");
    ReindexWorkDir(state);
    ASSERT_EQ(PtbLines().size(), 2);
  };
  twoFiles();
  const QString peters = lineOf("ptb.ecg");
  const QString dirks = lineOf("PTB.ECG");
  const struct {
    const char* fileName;
    bool peters;
    bool dirks;
  } names[] = {
      {"ptb.ecg", true, false}, {"PTB.ECG", false, true}, {"ptb.ecg.", true, false},
      {"Ptb.Ecg", false, true},  // no file of its own: the one Windows finds first
  };
  for (const auto& n : names) {
    SCOPED_TRACE(n.fileName);
    EXPECT_EQ(RecordingLineMatch("C:\\Vantrel32", n.fileName).Names(peters), n.peters);
    EXPECT_EQ(RecordingLineMatch("C:\\Vantrel32", n.fileName).Names(dirks), n.dirks);
  }

  // Stored over either one (an extract, a new recording): the other's line stays.
  for (const char* name : {"ptb.ecg", "PTB.ECG"}) {
    SCOPED_TRACE(name);
    AddRecordingToIndex(state, "C:\\Vantrel32", name);
    EXPECT_EQ(PtbLines().size(), 2);
    EXPECT_TRUE(Index().contains(peters));
    EXPECT_TRUE(Index().contains(dirks));
  }

  // Deleted, taken before the file goes: one line goes, at once or with the
  // index's next write when the delete could not wait for the lock.
  for (const bool waited : {false, true}) {
    SCOPED_TRACE(waited ? "waited" : "at once");
    const RecordingLineMatch removed("C:\\Vantrel32", "PTB.ECG", RecordingLineMatch::Spelling::Exact);
    ASSERT_TRUE(DeleteFile(hostDir + "/PTB.ECG"));
    if (waited) {
      LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Remove, "C:\\Vantrel32", "PTB.ECG"});
      AddRecordingToIndex(state, "C:\\Vantrel32", "aarts.ecg");
    } else {
      RemoveRecordingFromIndex(state, "C:\\Vantrel32", removed);
    }
    EXPECT_EQ(PtbLines(), QStringList{peters});
    EXPECT_EQ(Index().size(), 2);
    twoFiles();
  }
}

TEST(NameOneFolder, FoldersThatDoNotExistCompareByTheirMappedPathsWithoutCase) {
  testing::TempPrefix prefix;
  EXPECT_TRUE(NameOneFolder("C:\\Gone", "c:/GONE."));
  EXPECT_TRUE(NameOneFolder("C:\\Gone\\Sub\\..", "\\\\?\\C:\\gone"));
  EXPECT_FALSE(NameOneFolder("C:\\Gone", "C:\\Gone2"));
  // One that exists is not one that does not, whatever the texts.
  ASSERT_TRUE(QDir().mkpath(prefix.Path() + "/c/Here"));
  EXPECT_FALSE(NameOneFolder("C:\\Here", "C:\\Gone"));
  EXPECT_TRUE(NameOneFolder("C:\\Here", prefix.Path() + "/c/Here"));  // a host path
  // Texts that name no folder (a device) only by their text.
  EXPECT_TRUE(NameOneFolder("\\\\.\\COM1", "\\\\.\\com1"));
  EXPECT_FALSE(NameOneFolder("\\\\.\\COM1", "C:\\Here"));
}

// The row a new recording selects, and the row the grid keeps after a
// change of the index: the first line naming the recording, not the first
// line with its file name.
TEST_F(RecordingLineTest, TheRowIsTheLineOfTheRecordingNotOfItsName) {
  const QStringList list = {
      "Aarts*An*01/01/1950*1*C:\\Other*ptb.ecg*01/10/2020 10:00:00",
      "Peters*Piet*01/01/1950*2*C:/Vantrel32.*PTB.ECG*01/10/2020 10:00:00",
  };
  EXPECT_EQ(RecordingLineMatch("C:\\Vantrel32", "ptb.ecg").RowIn(list), 2);
  EXPECT_EQ(RecordingLineMatch(hostDir, "ptb.ecg").RowIn(list), 2);  // the host path a window made
  EXPECT_EQ(RecordingLineMatch(list[0]).RowIn(list), 1);
  EXPECT_EQ(RecordingLineMatch("C:\\Vantrel32", "gone.ecg").RowIn(list), 0);
  EXPECT_EQ(RecordingLineMatch("C:\\Vantrel32", "ptb.ecg").RowIn({}), 0);

  // The row the grid keeps: the line itself where the sorted list has it,
  // else the line made anew for its recording.
  QStringList sorted = list;
  sorted << "Zwart*Z*01/01/1950*3*C:\\Vantrel32*aarts.ecg*01/10/2020 10:00:00";
  SortIndexList(sorted);
  EXPECT_EQ(RowOfRecordingLine(sorted, sorted[2]), 3);
  EXPECT_EQ(RowOfRecordingLine(sorted, "Peters*P*01/01/1950*2*C:\\Vantrel32*ptb.ecg*02/10/2020 10:00:00"), 2);
  EXPECT_EQ(RowOfRecordingLine(sorted, "Gone*G*01/01/1950*2*C:\\Vantrel32*gone.ecg*02/10/2020 10:00:00"), 0);
}

}  // namespace
}  // namespace vantrel
