// The extract command: the name it accepts, the record it writes, and what it
// does to the folder, the index and the recording on screen.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "display/extract_commands.h"
#include "display/extract_form.h"
#include "platform/errors.h"
#include "platform/modal_result.h"
#include "platform/text_files.h"
#include "core/fixed_fields.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "tests/support/hang_guard.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/write_failure.h"
#include "core/settings.h"

namespace vantrel {
namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(17, 47, 12));

TEST(ExtractFileName, APlainNameOnlyWithEcgAppended) {
  const std::pair<const char*, const char*> cases[] = {
      {"13_12_2026 17_47_12.ecg", "13_12_2026 17_47_12.ecg"},
      {"  Stress 5 ", "Stress 5.ecg"},  // trimmed, then ".ecg"
      {"OLD.ECG", "OLD.ECG"},           // any case counts
      {"rest.txt", "rest.txt.ecg"},
      {"", ""},
      {"   ", ""},
      {".ecg", ""},             // nothing before the ending
      {"..", ""},               // a hidden name the reindex would never list
      {".hidden.ecg", ""},
      {"../up.ecg", ""},        // folders
      {"..\\up.ecg", ""},
      {"sub/x.ecg", ""},
      {"C:\\Vantrel32\\x.ecg", ""},
      {"d:x.ecg", ""},          // a drive
      {"a*b.ecg", ""},          // would cut the index line
      {"a\tb.ecg", ""},
      // Names Windows reads as a device name no file: a patient named Con.
      {"Con", ""},
      {"nul.ecg", ""},
      {"COM1", ""},
      {"lpt\u00B2.ECG", ""},
      {"Conny", "Conny.ecg"},
      {"COM0", "COM0.ecg"},
  };
  for (const auto& [typed, expected] : cases) {
    EXPECT_EQ(ExtractFileName(QString::fromUtf8(typed)), QString::fromUtf8(expected)) << typed;
  }
}

TEST(ExtractProposal, TrimmedPatientFieldsAndTheTimeAsName) {
  fixtures::RecordText text;
  text.name = " de Vries";
  text.firstName = "Anna ";
  text.birthDate = "02/03/1961";
  text.number = " 77 ";
  EcgHeaderData header;
  static_cast<EcgTextBlock&>(header) = fixtures::MakeTextBlock(text);
  const ExtractEntries e = ExtractProposal(header, kNow);
  EXPECT_EQ(e.fileName, "13_12_2026 17_47_12.ecg");
  EXPECT_EQ(e.name, "de Vries");
  EXPECT_EQ(e.firstName, "Anna");
  EXPECT_EQ(e.birthDate, "02/03/1961");
  EXPECT_EQ(e.number, "77");
}

TEST(RebasedChannel, TheWindowMinimumBecomes60) {
  LeadSamples lead;
  lead.fill(1500);
  lead[1000] = 1000;  // the minimum of samples 80 to 2900
  lead[10] = 900;     // below it, outside the window: stays
  lead[2950] = 2000;
  lead[3000] = 5;     // sample 3000 is not written
  const ChannelSamples out = RebasedChannel(lead, 60000);
  EXPECT_EQ(out[1000], 60);
  EXPECT_EQ(out[500], 560);
  EXPECT_EQ(out[10], 900);
  EXPECT_EQ(out[2950], 1060);

  // Every sample above the starting value: the start is the minimum.
  lead.fill(65500);
  EXPECT_EQ(RebasedChannel(lead, 65335)[100], 65500 - 65335 + 60);
  EXPECT_EQ(RebasedChannel(lead, 60000)[100], 65500 - 60000 + 60);
  // A minimum below 60 takes the top samples past 16 bits, which wrap as stored.
  lead.fill(65535);
  lead[100] = 10;
  EXPECT_EQ(RebasedChannel(lead, 65335)[200], uint16_t(65535 - 10 + 60));
}

// A work directory with MIJNPAT, and the recording on screen in another
// folder (as an ".ecg" argument may be).
class ExtractTest : public ::testing::Test {
 protected:
  ExtractTest() {
    workDir = prefix.Path() + "/c/Vantrel32";
    viewedDir = prefix.Path() + "/c/Exercise";
    QDir().mkpath(workDir);
    QDir().mkpath(viewedDir);
    state.settings.WorkDir = "C:\\Vantrel32";
    state.settings.CurrentUser = "Dr. Peeters";
    state.settings.Taal = 3;
    std::vector<EcgRecordData> records;
    for (int r = 0; r < 6; ++r) {
      fixtures::SyntheticEcgParams params;
      params.heartRate = 60 + 4 * r;
      params.baseline = 1800 + 50 * r;
      fixtures::RecordText text;
      text.lines = {"Stage " + QString::number(r), "", "conclusion"};
      records.push_back(fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params), text,
                                             RefPointArray{300, 400, 500, 560, 700, 900, 5}));
    }
    viewedPath = viewedDir + "/exercise.ecg";
    fixtures::WriteRecordingFile(viewedPath, records);
    viewedBytes = fixtures::ReadBytes(viewedPath);
    state.currentDir.Set(viewedDir);
    state.CurrentEcgFile = "exercise.ecg";
    state.RecordIndex = 5;
    EXPECT_TRUE(LoadEcgRecord(state));
    state.EcgIndexList = {"Aerts*Bo*01/01/1950*1*C:\\Vantrel32*aerts.ecg*01/01/2020 10:00:00"};
    SaveIndexFile(workDir, state.EcgIndexList);
  }

  ExtractEntries Entries(const QString& fileName) const {
    return {fileName, "Peeters", "Piet", "04/05/1970", "9876"};
  }

  QStringList IndexOnDisk() const { return ReadTextLines(workDir + "/MIJNPAT"); }

  // The viewed recording, the state's folder and header are as they were.
  void ExpectViewedRecordingKept(const EcgHeaderData& header) {
    EXPECT_EQ(fixtures::ReadBytes(viewedPath), viewedBytes);
    EXPECT_EQ(state.currentDir.Path(), viewedDir);
    EXPECT_EQ(state.CurrentEcgFile, "exercise.ecg");
    EXPECT_EQ(state.EcgHeader.RefPoints, header.RefPoints);
    EXPECT_EQ(state.EcgHeader.PatientName, header.PatientName);
    EXPECT_EQ(state.EcgHeader.HeaderLines, header.HeaderLines);
  }

  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  QString workDir;
  QString viewedDir;
  QString viewedPath;
  QByteArray viewedBytes;
};

TEST_F(ExtractTest, RecordFiveOfAnExerciseFileBecomesAOneRecordRecordingInTheIndex) {
  const EcgHeaderData header = state.EcgHeader;
  const LeadBufferSet leads = state.LeadBuffers;
  ASSERT_EQ(ExtractRecording(state, Entries("stage5"), kNow), ExtractResult::Written);

  const QByteArray bytes = fixtures::ReadBytes(workDir + "/stage5.ecg");
  ASSERT_EQ(bytes.size(), kEcgRecordSize);
  const EcgRecordData written = DecodeRecord(bytes);
  for (int c = 0; c < kRecordChannelCount; ++c) {
    const ChannelSamples expected = RebasedChannel(leads[kChannelLeads[c]], c <= kChannelII ? 65335 : 60000);
    EXPECT_EQ(written.Channels[c], expected) << "channel " << c;
  }
  EXPECT_EQ(written.RefPoints, (RefPointArray{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.PatientName), "Peeters");
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.PatientFirstName), "Piet");
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.PatientBirthDate), "04/05/1970");
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.PatientNumber), "9876");
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.HeaderLines[0]), "Stage 5");  // lines 1 to 9 as loaded
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.HeaderLines[2]), "conclusion");
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.HeaderLines[9]), "13/12/2026 17:47:12");
  EXPECT_EQ(FixedFieldToString(written.Text.HeaderLines[10]).left(12), "Dr. Peeters ");

  const QStringList index = IndexOnDisk();
  ASSERT_EQ(index.size(), 2);
  EXPECT_EQ(index, state.EcgIndexList);
  EXPECT_EQ(index[1], "Peeters*Piet*04/05/1970*9876*C:\\Vantrel32*stage5.ecg*13/12/2026 17:47:12");
  ExpectViewedRecordingKept(header);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

TEST_F(ExtractTest, AnExistingFileIsReplacedOnlyAfterYesAndKeepsOneIndexLine) {
  ASSERT_EQ(ExtractRecording(state, Entries("again.ecg"), kNow), ExtractResult::Written);
  const QByteArray first = fixtures::ReadBytes(workDir + "/again.ecg");

  // No: the file and the index stay as they are.
  dialogs->Answer(ScriptedAnswer::Button(mrNo));
  ExtractEntries other = Entries("AGAIN.ECG");  // the same file in another case
  other.name = "Other";
  EXPECT_EQ(ExtractRecording(state, other, kNow), ExtractResult::Declined);
  ASSERT_EQ(dialogs->CallsOf(DialogCallKind::Message).size(), 1u);
  EXPECT_EQ(dialogs->CallsOf(DialogCallKind::Message)[0].text, "File does exist in destination, overwrite ?");
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/again.ecg"), first);
  EXPECT_EQ(IndexOnDisk().size(), 2);

  // Yes: replaced, still one line for it, under the file's own name.
  dialogs->Answer(ScriptedAnswer::Button(mrYes));
  EXPECT_EQ(ExtractRecording(state, other, kNow), ExtractResult::Written);
  EXPECT_EQ(FixedFieldToTrimmedString(DecodeRecord(fixtures::ReadBytes(workDir + "/again.ecg")).Text.PatientName),
            "Other");
  const QStringList index = IndexOnDisk();
  ASSERT_EQ(index.size(), 2);
  EXPECT_TRUE(index[1].startsWith("Other*Piet*")) << index[1].toStdString();
  EXPECT_TRUE(index[1].contains("*again.ecg*"));
  EXPECT_FALSE(QFile::exists(workDir + "/AGAIN.ECG"));
}

// The index was made with the work folder written "C:\Vantrel32"; the
// folder is then written another way (each read as the same folder): an
// extract over ptb.ecg leaves one line for it.
TEST_F(ExtractTest, AnExtractOverARecordingLeavesOneLineHoweverTheWorkFolderIsWritten) {
  ASSERT_EQ(ExtractRecording(state, Entries("ptb.ecg"), kNow), ExtractResult::Written);
  for (const char* dir :
       {"C:\\Vantrel32.", "C:\\Vantrel32\\", "C:/Vantrel32", "\\\\?\\C:\\Vantrel32", "c:\\VANTREL32"}) {
    SCOPED_TRACE(dir);
    state.settings.WorkDir = "C:\\Vantrel32";
    dialogs->Answer(ScriptedAnswer::Button(mrYes));
    ASSERT_EQ(ExtractRecording(state, Entries("ptb.ecg"), kNow), ExtractResult::Written);
    ASSERT_EQ(IndexOnDisk().filter("*ptb.ecg*").size(), 1);
    state.settings.WorkDir = dir;
    dialogs->Answer(ScriptedAnswer::Button(mrYes));
    ASSERT_EQ(ExtractRecording(state, Entries("ptb.ecg"), kNow), ExtractResult::Written);
    const QStringList ptb = IndexOnDisk().filter("*ptb.ecg*");
    ASSERT_EQ(ptb.size(), 1) << ptb.join("\n").toStdString();
    EXPECT_EQ(SplitIndexLine(ptb[0])[4], dir);
    EXPECT_EQ(IndexOnDisk().size(), 2);
  }
}

TEST_F(ExtractTest, RefusedNamesWriteNothing) {
  // The recording on screen itself, reached through the work directory.
  state.currentDir.Set(workDir);
  QFile::copy(viewedPath, workDir + "/shown.ecg");
  const QByteArray shown = fixtures::ReadBytes(workDir + "/shown.ecg");
  state.CurrentEcgFile = "shown.ecg";
  for (const char* name : {"SHOWN", "shown.ecg", "../Exercise/x.ecg", "*.ecg", ""}) {
    SCOPED_TRACE(name);
    dialogs->Clear();
    EXPECT_EQ(ExtractRecording(state, Entries(name), kNow), ExtractResult::Refused);
    EXPECT_EQ(dialogs->Messages().size(), 1);
    EXPECT_TRUE(dialogs->CallsOf(DialogCallKind::Message).empty());  // nothing asked
  }
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/shown.ecg"), shown);
  EXPECT_EQ(QDir(workDir).entryList(QDir::Files), (QStringList{"MIJNPAT", "shown.ecg"}));
  EXPECT_FALSE(QFile::exists(prefix.Path() + "/c/Exercise/x.ecg"));
  EXPECT_EQ(IndexOnDisk().size(), 1);
}

TEST_F(ExtractTest, AFailedWriteLeavesTheEarlierFileAndTheIndexAsTheyWere) {
  ASSERT_EQ(ExtractRecording(state, Entries("kept"), kNow), ExtractResult::Written);
  const QByteArray first = fixtures::ReadBytes(workDir + "/kept.ecg");
  const QStringList index = IndexOnDisk();
  const EcgHeaderData header = state.EcgHeader;
  dialogs->Answer(ScriptedAnswer::Button(mrYes));
  {
    testing::FileSizeLimit limit(1000);
    EXPECT_THROW(ExtractRecording(state, Entries("kept"), kNow), InOutError);
  }
  EXPECT_EQ(fixtures::ReadBytes(workDir + "/kept.ecg"), first);
  EXPECT_EQ(IndexOnDisk(), index);
  EXPECT_EQ(QDir(workDir).entryList(QDir::Files), (QStringList{"kept.ecg", "MIJNPAT"}));
  ExpectViewedRecordingKept(header);

  // No work directory: nothing written anywhere.
  state.settings.WorkDir = "C:\\Missing";
  EXPECT_THROW(ExtractRecording(state, Entries("new"), kNow), InOutError);
  EXPECT_FALSE(QDir(prefix.Path() + "/c/Missing").exists());
}

// Another program keeps the index locked: the recording is written and its
// line waits for the index's next write, so the window closes as after any
// written extract (its OK again would store the recording once more).
TEST_F(ExtractTest, UnderAnotherProgramsLockTheExtractIsWrittenAndItsWindowCloses) {
  const QStringList index = IndexOnDisk();
  auto form = CreateForm<TExtractForm>(state);
  form->Fill(kNow);
  form->Edit5->setText("held");
  {
    const FolderLock held = LockRecordingFolder(workDir);
    const testing::ScopedLockWait lockKept(std::chrono::milliseconds(0));
    form->BitBtn1Click();
  }
  EXPECT_EQ(form->ModalResult(), mrOk);
  EXPECT_TRUE(QFile::exists(workDir + "/held.ecg"));
  EXPECT_EQ(IndexOnDisk(), index);
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].endsWith("; the recording \"held.ecg\" is added to it with the index's next write"))
      << dialogs->Messages()[0].toStdString();

  ASSERT_EQ(ExtractRecording(state, Entries("next"), kNow), ExtractResult::Written);
  const QStringList after = IndexOnDisk();
  EXPECT_EQ(after.size(), index.size() + 2);
  EXPECT_EQ(after.filter("*held.ecg*").size(), 1);
}

TEST_F(ExtractTest, TheWindowShowsTheProposalAndClosesOnlyWhenWritten) {
  auto form = CreateForm<TExtractForm>(state);
  form->Fill(kNow);
  EXPECT_EQ(form->Edit5->text(), "13_12_2026 17_47_12.ecg");
  EXPECT_EQ(form->Edit1->text(), "Janssen");
  EXPECT_EQ(form->Edit4->text(), "123456");

  form->Edit5->setText("../x");
  form->Edit2->setText("Typed");
  form->BitBtn1Click();
  EXPECT_EQ(form->ModalResult(), mrNone);  // open, with what was typed
  EXPECT_EQ(form->Edit2->text(), "Typed");

  form->Edit5->setText("from window");
  form->BitBtn1Click();
  EXPECT_EQ(form->ModalResult(), mrOk);
  const EcgRecordData written = DecodeRecord(fixtures::ReadBytes(workDir + "/from window.ecg"));
  EXPECT_EQ(FixedFieldToTrimmedString(written.Text.PatientFirstName), "Typed");

  auto cancelled = CreateForm<TExtractForm>(state);
  cancelled->Fill(kNow);
  cancelled->BitBtn2Click();
  EXPECT_EQ(cancelled->ModalResult(), mrCancel);
  EXPECT_FALSE(QFile::exists(workDir + "/13_12_2026 17_47_12.ecg"));
}

}  // namespace
}  // namespace vantrel
