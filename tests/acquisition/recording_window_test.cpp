// The recording window against a simulated recorder on a pseudo-terminal:
// the timer's handler is called directly, so every run takes only as long as
// the frames need to come through the terminal.

#include "tests/acquisition/recording_window_fixture.h"
#include "core/settings.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/text_files.h"

namespace vantrel {
namespace {

// Fixture parameterised by the recorder generation; the instantiation below runs it for
// generations 0, 1 and 2.
class EcgRun : public RecordingWindow, public ::testing::WithParamInterface<int> {};

// Starts a recorder of the given generation, chooses ECG mode and lets the timer run until the
// window hides itself after one complete record. Then it checks the stored record, the index line,
// the command flags and the mean settings against what the simulator sent.
TEST_P(EcgRun, TheRecordFileIndexLineAndMeansAreExact) {
  const int gen = GetParam();
  StartRecorder(gen);
  auto form = OpenWindow();
  // The timer must already be running before a mode is chosen. The failure text joins every dialog
  // message so that a port problem shows what was reported.
  ASSERT_TRUE(form->Timer1->Enabled()) << dialogs->Messages().join("; ").toStdString();
  form->RadioGroup1->SetItemIndex(0);  // "&ECG"
  EXPECT_EQ(state->CurrentEcgFile, kFileName);
  EXPECT_EQ(state->DialogCancelled, 0);
  // At most 40 ticks are allowed. Exactly 10 must run before the window stops its own timer and
  // hides, as the next two checks confirm.
  EXPECT_EQ(Ticks(*form, 40), 10);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Messages().join("; ").toStdString();

  // What the decoders stored, stretched to 3000 samples and re-based.
  const std::vector<RecorderFrame> frames = FramesAfterStart();
  // The index of the last frame the record needs. For generation 0, frames 0..2250 are later
  // stretched to 3001 samples: i = 3000 reads y[3 * 3000 / 4] = y[2250]. Generation 1 fills
  // 0..3000 directly, and generation 2 fills 0..2999.
  const int last = gen == 0 ? 2250 : gen == 1 ? 3000 : 2999;
  // FramesAfterStart must reach index `last`, or the loop below would read past the vector.
  ASSERT_GT(int(frames.size()), last);
  auto buffers = std::make_unique<LeadBufferSet>();
  // Samples that no frame covers keep 400. For generation 2 only eight channels are copied from
  // the frames, so the auxiliary lead is expected to hold the test wave instead.
  for (int lead : kRecorderChannels) (*buffers)[lead].fill(400);
  if (gen >= 2) FillTestWave((*buffers)[kLeadAux]);
  for (int i = 0; i <= last; ++i)
    for (int ch = 0; ch < (gen >= 2 ? 8 : 9); ++ch) (*buffers)[kRecorderChannels[ch]][i] = frames[i].values[ch];
  if (gen == 0) {
    for (int lead : kRecorderChannels) {
      // A copy is needed because the stretch runs in place. At i = 4 it reads y[3], but buffer
      // index 3 was already overwritten at i = 3 with y[2].
      const LeadSamples y = (*buffers)[lead];
      // Integer 3 * i / 4 repeats every third source sample: i = 0, 1, 2, 3, 4 read y[0], y[0],
      // y[1], y[2], y[3].
      for (int i = 0; i <= 3000; ++i) (*buffers)[lead][i] = y[3 * i / 4];
    }
  }
  // Stops the test if the helper's own ASSERTs failed, rather than checking the index and settings
  // of a record that is not there.
  ASSERT_NO_FATAL_FAILURE(ExpectOneRecordOf(*buffers));

  // The index line, in memory and in MIJNPAT.
  const QString line = "Smith*John*01/01/1950*12345*C:\\DATA*" + kFileName + "*03/02/2009 14:05:09";
  EXPECT_EQ(state->EcgIndexList, QStringList{line});
  // The same single line must also be the whole content of MIJNPAT in the work directory.
  EXPECT_EQ(ReadTextLines(WorkDir() + "/MIJNPAT"), QStringList{line});

  // Flags for the new-recording command.
  EXPECT_EQ(state->DialogCancelled, 0);
  // ECG mode must leave both the monitoring and analysis flags at zero.
  EXPECT_EQ(state->MonModeActive, 0);
  EXPECT_EQ(state->AnalysisEnabled, 0);

  // The means of the stored buffers (after stretching), written as settings.
  IniFile ini{QLatin1String(kSettingsFileName)};
  // Sums samples 2450 through 2900 of the stretched buffers and truncates with integer division.
  // The stored settings must equal this to the unit.
  auto mean = [&](int lead) {
    int sum = 0;
    for (int n = 2450; n <= 2900; ++n) sum += (*buffers)[lead][n];
    return sum / 450;
  };
  // Mean1 is lead I, Mean7 is V1 and Mean14 is the auxiliary lead. Mean13 must not be written at
  // all.
  EXPECT_EQ(ini.ReadInteger("SETUP", "Mean1", -1), mean(kLeadI));
  EXPECT_EQ(ini.ReadInteger("SETUP", "Mean7", -1), mean(kLeadV1));
  EXPECT_EQ(ini.ReadInteger("SETUP", "Mean14", -1), mean(kLeadAux));
  EXPECT_FALSE(ini.ValueExists("SETUP", "Mean13"));
  EXPECT_EQ(ini.ReadInteger("SETUP", "Pixelmode", -1), 0);
  // The in-memory means must agree with the settings file.
  EXPECT_EQ(state->LeadMeans[kLeadI], mean(kLeadI));

  // Commands travel over the pseudo-terminal asynchronously, so the test polls until ten have
  // arrived before comparing them. Ten blocks give ten 'A' requests.
  ASSERT_TRUE(testing::WaitFor([&] { return sim->Commands().size() >= 10; }, "the host's commands"));
  EXPECT_EQ(sim->Commands(), std::string(10, 'A'));
}

// Names each instance Generation0, Generation1 or Generation2.
INSTANTIATE_TEST_SUITE_P(Generations, EcgRun, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return "Generation" + std::to_string(info.param); });

// Exercise (MON) mode writes a record every ten ticks. The workload, blood pressures and heart
// rate are stored as pairs in the tail of the auxiliary channel, and as text in the header lines.
TEST_F(RecordingWindow, ExerciseRecordsCarryTheValuesInTheAuxiliaryTail) {
  StartRecorder(1);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(1);  // "&MON"
  EXPECT_TRUE(form->RadioGroup2->isVisibleTo(form.get()));
  EXPECT_EQ(form->Label17->text(), "Conclusion");
  form->RadioGroup2->SetItemIndex(2);  // "V1 V2 V3"
  EXPECT_EQ(state->MonModeActive, 1);
  EXPECT_EQ(form->TripleLabels[0]->text(), "V1");
  form->Edit1->setText("300");
  form->Edit2->setText("120");
  form->Edit3->setText("80");
  form->Edit4->setText("stable");
  // Twenty ticks give two records, and thirty give three.
  EXPECT_EQ(Ticks(*form, 20), 20);
  EXPECT_EQ(form->Session().RecordsWritten(), 2);
  // The letter O makes the workload unparsable. The third record is still written, and one dialog
  // names the bad text.
  form->Edit1->setText("3OO");  // not a number: that record is kept without it
  EXPECT_EQ(Ticks(*form, 10), 10);
  EXPECT_EQ(form->Session().RecordsWritten(), 3);
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("Watt \"3OO\"")) << dialogs->Messages()[0].toStdString();
  // Thirty ticks count as thirty exercise seconds, shown in Label14.
  EXPECT_EQ(form->Session().ExerciseSeconds(), 30);
  EXPECT_EQ(form->Label14->text(), "30");
  form->CloseSpeedButtonClick();
  EXPECT_FALSE(form->Visible());

  const QByteArray bytes = ReadWholeFile(WorkDir() + "/" + kFileName);
  // The file holds exactly the three records and nothing else.
  ASSERT_EQ(bytes.size(), 3 * kEcgRecordSize);
  const std::vector<RecorderFrame> frames = FramesAfterStart();
  // Record 2 reads frames 6000 through 9000, so at least 9001 are needed.
  ASSERT_GE(frames.size(), 9001u);
  for (int r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    const EcgRecordData rec = DecodeRecord(QByteArrayView(bytes).sliced(r * kEcgRecordSize));
    const ChannelSamples& aux = rec.Channels[kChannelAux];
    EXPECT_EQ(TailPair(aux, kTailSecondBloodPressure), 80);
    EXPECT_EQ(TailPair(aux, kTailFirstBloodPressure), 120);
    const int rate = TailPair(aux, kTailHeartRate);
    EXPECT_GE(rate, 66);
    EXPECT_LE(rate, 78);
    // Every frame is in exactly one record: record r holds frames 3000 r ...
    auto lead = std::make_unique<LeadSamples>();
    for (int i = 0; i <= 3000; ++i) (*lead)[i] = frames[r * 3000 + i].values[0];
    EXPECT_EQ(rec.Channels[kChannelI], Rebased(*lead));
    for (int i = 0; i <= 3000; ++i) (*lead)[i] = frames[r * 3000 + i].values[8];
    const ChannelSamples t = Rebased(*lead);
    // Only the first two records got a numeric workload. In the third, positions 2996 and 2997
    // keep the auxiliary channel's own rebased samples.
    if (r < 2) {
      EXPECT_EQ(TailPair(aux, kTailWorkload), 300);
      EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[0]), "Watt 300");
    } else {
      EXPECT_EQ(aux[2996], t[2996]);
      EXPECT_EQ(aux[2997], t[2997]);
      EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[0]), "Watt 3OO");
    }
    // Position 2991 is never overwritten by a tail value in any record.
    EXPECT_EQ(aux[2991], t[2991]);
    EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[1]), "RR 120 / 80");
    EXPECT_EQ(FixedFieldToTrimmedString(rec.Text.HeaderLines[2]), "Conclusion stable");
    EXPECT_EQ(rec.RefPoints, (RefPointArray{1, 1, 1, 1, 1, 1, 1}));
    // The shown triple is stored smoothed; V1 differs from what came in.
    for (int i = 0; i <= 3000; ++i) (*lead)[i] = frames[r * 3000 + i].values[2];
    // V1 belongs to the shown triple V1 V2 V3, which is smoothed before storing.
    EXPECT_NE(rec.Channels[kChannelV1], Rebased(*lead));
  }
  // The whole exercise session adds a single index line.
  EXPECT_EQ(ReadTextLines(WorkDir() + "/MIJNPAT").size(), 1);
  EXPECT_EQ(state->DialogCancelled, 1);  // no ECG: the reference points do not follow
  EXPECT_EQ(state->MonModeActive, 1);
  IniFile ini{QLatin1String(kSettingsFileName)};
  // No means are written after an exercise session.
  EXPECT_FALSE(ini.ValueExists("SETUP", "Mean1"));
  int sum = 0;
  // The first averaged beat must have been filled during the exercise.
  for (uint16_t v : state->AverageBeats[0]) sum += v;
  EXPECT_GT(sum, 0);
}

// Without a chosen mode the window only previews: closing it must leave files, settings and state
// exactly as they were.
TEST_F(RecordingWindow, ClosingInPreviewWritesNothing) {
  StartRecorder(1);
  // Sentinel values that a write of means would overwrite.
  state->LeadMeans.fill(1234);
  auto form = OpenWindow();
  EXPECT_EQ(Ticks(*form, 2), 2);
  EXPECT_EQ(form->Session().BlockStart(), 0);  // preview starts again at 0 every tick
  form->CloseSpeedButtonClick();
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(ListFiles(WorkDir(), "*").isEmpty());
  EXPECT_EQ(state->DialogCancelled, 1);
  EXPECT_EQ(state->CurrentEcgFile, "old.ecg");
  EXPECT_EQ(state->LeadMeans[0], 1234);
  IniFile ini{QLatin1String(kSettingsFileName)};
  EXPECT_FALSE(ini.ValueExists("SETUP", "Mean1"));
  EXPECT_FALSE(ini.ValueExists("SETUP", "Pixelmode"));
  EXPECT_TRUE(dialogs->Calls().empty());
  // One 'A' per preview tick.
  ASSERT_TRUE(testing::WaitFor([&] { return sim->Commands().size() >= 2; }, "the host's commands"));
  EXPECT_EQ(sim->Commands(), "AA");
}

TEST_F(RecordingWindow, ARecordThatCannotBeStoredStopsTheWindowAndOffersClose) {
  StartRecorder(1);
  auto form = OpenWindow();
  // While recording, Close is hidden, so the user cannot interrupt a record.
  form->RadioGroup1->SetItemIndex(0);  // "&ECG": no Close button while recording
  ASSERT_TRUE(form->CloseSpeedButton->isHidden());
  {
    // The limit applies only inside this block, so files read afterwards are unaffected.
    testing::FileSizeLimit full(1000);  // the disk is full
    int n = 0;
    // Bounded at 40 fires so that a timer which never stops ends the loop.
    while (form->Timer1->Enabled() && n < 40) {
      form->Timer1->Fire();
      ++n;
    }
    EXPECT_EQ(n, 10);  // the tenth block completes the record, whose write fails
  }
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_FALSE(form->CloseSpeedButton->isHidden());
  // Exactly one dialog reports the failed write.
  EXPECT_EQ(dialogs->Calls().size(), 1u);
  form->CloseSpeedButtonClick();
  EXPECT_TRUE(form->Session().Closed());
  // The failed record leaves no partial file behind.
  EXPECT_FALSE(FileExists(WorkDir() + "/" + kFileName));  // nothing half-written
  EXPECT_TRUE(state->EcgIndexList.isEmpty());
}

TEST_F(RecordingWindow, CloseDuringTheTicksMessagesStopsTheTickAndKeepsNoHalfRecording) {
  StartRecorder(1);
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(1);
  form->RadioGroup2->SetItemIndex(4);
  // Three ticks are short of a record, so no file exists yet, though its name is already chosen.
  EXPECT_EQ(Ticks(*form, 3), 3);
  // The file comes with its first record: an empty one in the shared work
  // directory would be deleted by a sibling program's reindex meanwhile.
  EXPECT_FALSE(FileExists(WorkDir() + "/" + kFileName));
  EXPECT_EQ(state->CurrentEcgFile, kFileName);
  // The user's click arrives while the next tick processes messages.
  QMetaObject::invokeMethod(form.get(), [&] { form->CloseSpeedButtonClick(); }, Qt::QueuedConnection);
  // The tick must still report success after the close happened within it.
  EXPECT_TRUE(form->Timer1->Fire());
  EXPECT_TRUE(form->Session().Closed());
  EXPECT_FALSE(form->Session().PortOpen());
  EXPECT_FALSE(form->Visible());
  // No record came in whole: no recording made of what the buffers held.
  EXPECT_TRUE(ListFiles(WorkDir(), "*").isEmpty());
  EXPECT_EQ(state->CurrentEcgFile, "old.ecg");
  EXPECT_TRUE(state->EcgIndexList.isEmpty());
  // Three ticks, three requests; the interrupted tick sent its own before the close.
  ASSERT_TRUE(testing::WaitFor([&] { return sim->Commands().size() >= 3; }, "the host's commands"));
  EXPECT_EQ(sim->Commands(), "AAA");
}

// Two ECG recordings whose clock reads the same second: the second must get a suffixed name
// instead of overwriting the first.
TEST_F(RecordingWindow, ASecondRecordingInTheSameSecondGetsItsOwnFile) {
  StartRecorder(1);
  {
    // The inner scopes destroy each window before the next is opened.
    auto form = OpenWindow();
    form->RadioGroup1->SetItemIndex(0);
    EXPECT_EQ(Ticks(*form, 40), 10);
  }
  const QByteArray first = ReadWholeFile(WorkDir() + "/" + kFileName);
  StartRecorder(1);
  {
    auto form = OpenWindow();
    form->RadioGroup1->SetItemIndex(0);
    EXPECT_EQ(state->CurrentEcgFile, "03_02_2009 14_05_09_2.ecg");
    EXPECT_EQ(Ticks(*form, 40), 10);
  }
  // The first file must be untouched byte for byte.
  EXPECT_EQ(ReadWholeFile(WorkDir() + "/" + kFileName), first);
  EXPECT_EQ(FileSize(WorkDir() + "/03_02_2009 14_05_09_2.ecg"), kEcgRecordSize);
  const QStringList index = ReadTextLines(WorkDir() + "/MIJNPAT");
  ASSERT_EQ(index.size(), 2);
  EXPECT_TRUE(index[0].contains("*" + kFileName + "*"));
  EXPECT_TRUE(index[1].contains("*03_02_2009 14_05_09_2.ecg*"));
}

TEST_F(RecordingWindow, ALowBatteryIsReportedInTheUsersLanguage) {
  // Language setting 4 selects the texts checked below.
  state->settings.Taal = 4;
  StartRecorder(0, 1900);  // battery level 8140: below 7 V
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(0);
  EXPECT_EQ(Ticks(*form, 40), 10);
  // With the low battery, the voltage label shows the placeholder and one localised warning
  // appears. The record is still written whole.
  EXPECT_EQ(form->Label13->text(), "? VOLT");
  EXPECT_EQ(dialogs->Messages(), QStringList{"Pile faible"});
  EXPECT_EQ(FileSize(WorkDir() + "/" + kFileName), kEcgRecordSize);
}

TEST_F(RecordingWindow, APortThatCannotBeOpenedLeavesTheWindowClosable) {
  // A driver setting naming a missing device makes the open fail.
  IniFile{QLatin1String(kSettingsFileName)}.WriteString("SETUP", "ComportDriver", "/nonexistent/tty");
  auto form = OpenWindow();
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_TRUE(dialogs->Messages()[0].contains("/nonexistent/tty"));
  EXPECT_FALSE(form->Timer1->Enabled());
  // Either mode says why nothing can be recorded and leaves the window as it was.
  for (int mode : {0, 1}) {
    form->RadioGroup1->SetItemIndex(mode);
    // Each mode choice adds one message, giving two after ECG and three after MON. The selection
    // is reset to -1 and the window stays usable.
    ASSERT_EQ(dialogs->Messages().size(), 2 + mode);
    EXPECT_TRUE(dialogs->Messages().back().contains("/nonexistent/tty"));
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), -1);
    EXPECT_FALSE(form->RadioGroup1->isHidden());
    EXPECT_FALSE(form->CloseSpeedButton->isHidden());
    EXPECT_EQ(form->Session().Mode(), RecordingMode::None);
    EXPECT_EQ(state->CurrentEcgFile, "old.ecg");
  }
  form->CloseSpeedButtonClick();
  EXPECT_TRUE(form->Session().Closed());
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(state->DialogCancelled, 1);
  EXPECT_TRUE(ListFiles(WorkDir(), "*").isEmpty());
}

// Language setting 1: captions, hints and window geometry.
TEST_F(RecordingWindow, LocalisedTexts) {
  StartRecorder(1);
  state->settings.Taal = 1;
  auto form = OpenWindow();
  EXPECT_EQ(form->Caption(), "     Opname");
  EXPECT_EQ(form->SaveCheckBox->text(), "&Bewaren");
  EXPECT_EQ(form->SaveCheckBox->toolTip(), "Bewaren");
  EXPECT_EQ(form->CloseSpeedButton->text(), "S&top");
  EXPECT_EQ(form->Label14->toolTip(), "SEC");
  EXPECT_EQ(form->Left(), 1);
  EXPECT_EQ(form->Width(), 800);
  EXPECT_EQ(form->Height(), 599);
  form->CloseSpeedButtonClick();
}

}  // namespace
}  // namespace vantrel
