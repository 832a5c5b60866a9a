// What the programs' serial recording windows do differently, from one table
// and against the same simulated recorder: timer, spike limits, trace
// layout, lead means, labels, the exercise averages, the settings stored at
// closing, the port at closing and a recorder that stops answering.

#include <cstring>

#include "acquisition/live_traces.h"
#include "core/slope_beats.h"
#include "tests/acquisition/recording_window_fixture.h"
#include "tests/support/hang_guard.h"
#include "core/program_profile.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/text_files.h"

namespace vantrel {
namespace {

struct ProgramRow {
  Build build;
  int timerMs;
  bool storesMeans;        // Mean1.. written after an ECG
  const char* modeKey;     // the key written with the means: Pixelmode or HIGHRES
  bool modeKeyAfterMon;    // that key written when an exercise run closes
  bool yellowRateLabels;
  bool item0LeadLabels;    // "D1 D2 V1-V6" shows the lead labels D1 .. V6 (T stays in all)
  bool item0TripleLabels;  // and names its averages D2, V2, V5
  bool slopeAverages;      // MON averages of DetectBeats' five beats
  bool portOpenAfterClose;  // the opener closes it
  bool stopsOnFailure;     // a failed block stops the timer, one message
  const char* commandsAfterFailure;  // what the recorder was sent by then
};

const ProgramRow kRows[] = {
    {Build::Vantrel32, 250, true, "Pixelmode", false, true, true, false, false, false, false, "ABBB"},
    {Build::Vantrel32N, 250, true, "HIGHRES", false, true, true, true, false, true, false, "ABBB"},
    {Build::Vantrel16, 200, false, "Pixelmode", true, false, false, true, true, false, true, "A"},
};

std::string RowName(const ::testing::TestParamInfo<ProgramRow>& info) {
  return BuildName(info.param.build).toStdString();
}

class ProgramRecordingWindow : public RecordingWindow, public ::testing::WithParamInterface<ProgramRow> {
 protected:
  void SetUp() override { Prepare(GetParam().build); }
  static int IndexLines(const QString& dir) { return ReadTextLines(dir + "/MIJNPAT").size(); }
};

TEST_P(ProgramRecordingWindow, AnEcgStoresWhatTheProgramKeeps) {
  const ProgramRow& row = GetParam();
  StartRecorder(2);
  state->LeadMeans.fill(1234);
  IniFile{QLatin1String(kSettingsFileName)}.WriteInteger("SETUP", "HIGHRES", 1);
  auto form = OpenWindow();
  EXPECT_EQ(form->Timer1->Interval(), row.timerMs);
  EXPECT_EQ(form->Session().HighRes(), 1);
  EXPECT_EQ(form->Label14->styleSheet().contains("yellow"), row.yellowRateLabels);
  form->RadioGroup1->SetItemIndex(0);
  EXPECT_EQ(Ticks(*form, 40), 10);
  EXPECT_TRUE(dialogs->Calls().empty()) << dialogs->Messages().join("; ").toStdString();
  EXPECT_EQ(FileSize(WorkDir() + "/" + kFileName), kEcgRecordSize);
  const IniFile ini{QLatin1String(kSettingsFileName)};
  EXPECT_TRUE(ini.ValueExists("SETUP", row.modeKey));
  // Only the program that keeps HIGHRES writes it, and then as cleared by
  // the generation-2 blocks; Pixelmode is not its key.
  const bool highRes = QLatin1String(row.modeKey) == QLatin1String("HIGHRES");
  EXPECT_EQ(ini.ReadInteger("SETUP", "HIGHRES", -1), highRes ? 0 : 1);
  EXPECT_EQ(ini.ValueExists("SETUP", "Pixelmode"), !highRes);
  EXPECT_EQ(ini.ValueExists("SETUP", "Mean1"), row.storesMeans);
  EXPECT_EQ(ini.ValueExists("SETUP", "Mean14"), row.storesMeans);
  EXPECT_EQ(state->LeadMeans[0] != 1234, row.storesMeans);
  EXPECT_EQ(form->Session().PortOpen(), row.portOpenAfterClose);
  // Destroying the closed window indexes nothing more.
  form.reset();
  EXPECT_EQ(IndexLines(WorkDir()), 1);
}

TEST_P(ProgramRecordingWindow, AnExerciseRunClosedByItsCloseBoxIsIndexedOnce) {
  const ProgramRow& row = GetParam();
  StartRecorder(1);
  state->AverageRPeaks = {5, 6, 7, 8, 9};
  state->RPeaks.fill(1);
  auto form = OpenWindow();
  // The slope detector's places are unknown until it runs in this window.
  EXPECT_EQ(state->AverageRPeaks[0], row.slopeAverages ? kNoAverageRPeak : 5);
  form->RadioGroup1->SetItemIndex(1);  // "&MON"
  form->RadioGroup2->SetItemIndex(0);  // "D1 D2 V1-V6"
  EXPECT_FALSE(form->TraceLabels[8]->isHidden());  // T
  for (int i = 0; i < 8; ++i) EXPECT_EQ(form->TraceLabels[i]->isHidden(), !row.item0LeadLabels) << i;
  for (QLabel* label : form->TripleLabels) EXPECT_EQ(label->isHidden(), !row.item0TripleLabels);
  if (row.item0TripleLabels) {
    EXPECT_EQ(form->TripleLabels[0]->text(), "D2");
    EXPECT_EQ(form->TripleLabels[1]->text(), "V2");
    EXPECT_EQ(form->TripleLabels[2]->text(), "V5");
  }
  EXPECT_EQ(Ticks(*form, 10), 10);
  EXPECT_EQ(form->Session().RecordsWritten(), 1);
  EXPECT_EQ(form->Label15->styleSheet().contains("yellow"), row.yellowRateLabels);

  // The averages and the rate come from the program's own detector, run on
  // the buffers the pass left.
  std::array<int32_t, 5> places{};
  const int slopeRate = DetectBeats(state->LeadBuffers, state->settings.EcgType, places);
  ASSERT_NE(places[0], kNoAverageRPeak);  // the synthetic ECG has beats
  if (row.slopeAverages) {
    EXPECT_EQ(state->AverageRPeaks, places);
    EXPECT_EQ(form->Label15->text(), QString::number(slopeRate));
    SlopeAverageSet expected{};
    ASSERT_TRUE(SlopeAverageSums(state->LeadBuffers, SlopeBeatsToAverage(places), 0, expected));
    EXPECT_EQ(form->Session().SlopeSums(), expected);
  } else {
    EXPECT_EQ(state->AverageRPeaks[0], 5);  // the slope detector did not run
    EXPECT_NE(state->RPeaks[0], 1);         // the R-peak list did
    EXPECT_EQ(form->Label15->text(), QString::number(MeasureHeartRate(*state)));
    EXPECT_EQ(form->Session().SlopeSums()[0][0], 0);
  }
  form->close();  // the window's close box
  EXPECT_TRUE(form->Session().Closed());
  EXPECT_EQ(form->Session().PortOpen(), row.portOpenAfterClose);
  EXPECT_EQ(IndexLines(WorkDir()), 1);
  const IniFile ini{QLatin1String(kSettingsFileName)};
  EXPECT_EQ(ini.ValueExists("SETUP", row.modeKey), row.modeKeyAfterMon);
  EXPECT_FALSE(ini.ValueExists("SETUP", "Mean1"));
  form.reset();
  EXPECT_EQ(IndexLines(WorkDir()), 1);
}

TEST_P(ProgramRecordingWindow, ARecorderThatStopsAnsweringIsReportedOnce) {
  const ProgramRow& row = GetParam();
  sim.reset();
  RecorderSimulatorOptions o;
  o.generation = 2;
  o.faults = {{RecorderFault::Silence, 100, 0, 0}};  // gone for good after frame 99
  sim = std::make_unique<RecorderSimulator>(std::make_shared<SyntheticRecorderSource>(), o);
  sim->Start();
  IniFile{QLatin1String(kSettingsFileName)}.WriteString("SETUP", "ComportDriver", sim->SlaveDevicePath());
  state->settings.EcgType = 2;
  auto form = OpenWindow();
  form->RadioGroup1->SetItemIndex(0);
  ASSERT_TRUE(form->CloseSpeedButton->isHidden());
  ASSERT_TRUE(testing::WaitFor([&] { return sim->Quiet(); }, "the recorder to go quiet"));
  form->Session().limits.byteTimeoutMs = 150;  // it is silent: no wait brings another byte
  EXPECT_TRUE(form->Timer1->Fire());
  ASSERT_EQ(dialogs->Messages().size(), 1);
  EXPECT_EQ(dialogs->Messages()[0], "Timeout");
  EXPECT_EQ(form->Timer1->Enabled(), !row.stopsOnFailure);
  EXPECT_EQ(form->CloseSpeedButton->isHidden(), !row.stopsOnFailure);
  EXPECT_EQ(form->Session().BlockStart(), 0);  // the block is read again next tick
  ASSERT_TRUE(testing::WaitFor([&] { return sim->Commands().size() >= strlen(row.commandsAfterFailure); },
                               "the host's commands"));
  EXPECT_EQ(sim->Commands(), row.commandsAfterFailure);
  form->CloseSpeedButtonClick();
  EXPECT_TRUE(form->Session().Closed());
  EXPECT_EQ(form->Session().PortOpen(), row.portOpenAfterClose);
  EXPECT_TRUE(ListFiles(WorkDir(), "*").isEmpty());  // no whole record: no recording
  EXPECT_EQ(dialogs->Messages().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramRecordingWindow, ::testing::ValuesIn(kRows), RowName);

// The spike check of each program: sample i against sample i - 2.
TEST(RecordingWindowSpikes, EachProgramHasItsOwnLimits) {
  struct Case {
    Build build;
    int lead;
    int jump;
    bool replaced;
  };
  const Case cases[] = {
      {Build::Vantrel16, kLeadII, 450, false},   {Build::Vantrel16, kLeadII, 550, true},
      {Build::Vantrel16, kLeadI, 450, true},     {Build::Vantrel16, kLeadAux, 501, true},
      {Build::Vantrel32, kLeadI, 450, false},    {Build::Vantrel32, kLeadII, 550, false},
      {Build::Vantrel32, kLeadII, 801, true},    {Build::Vantrel32, kLeadAux, 601, true},
      {Build::Vantrel32, kLeadV6, 1000, true},   {Build::Vantrel32N, kLeadV6, 1000, false},
      {Build::Vantrel32N, kLeadV6, 1300, true},  {Build::Vantrel32N, kLeadV5, 801, true},
      {Build::Vantrel32N, kLeadAux, 700, false}, {Build::Vantrel32N, kLeadAux, 900, true},
      {Build::Vantrel32N, kLeadI, 701, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << BuildName(c.build).toStdString() << " lead " << c.lead << " +" << c.jump);
    auto leads = std::make_unique<LeadBufferSet>();
    for (int lead : kRecorderChannels) (*leads)[lead].fill(1000);
    (*leads)[c.lead][9] = 1007;
    (*leads)[c.lead][10] = static_cast<uint16_t>(1000 + c.jump);
    CheckForSpikes(*leads, 10, SpikeLimitsOf(ProfileOf(c.build).recording));
    EXPECT_EQ((*leads)[c.lead][10], c.replaced ? 1007 : 1000 + c.jump);
  }
  // The first samples a program checks: from 4, or from 7 in Vantrel32N.
  for (const auto& [build, lastUnchecked] : {std::pair{Build::Vantrel32, 3}, std::pair{Build::Vantrel32N, 6}}) {
    SCOPED_TRACE(BuildName(build).toStdString());
    for (int index : {lastUnchecked, lastUnchecked + 1}) {
      auto leads = std::make_unique<LeadBufferSet>();
      (*leads)[kLeadI].fill(1000);
      (*leads)[kLeadI][index] = 3000;
      CheckForSpikes(*leads, index, SpikeLimitsOf(ProfileOf(build).recording));
      EXPECT_EQ((*leads)[kLeadI][index], index == lastUnchecked ? 3000 : 1000) << index;
    }
  }
}

// The nine-trace view of Vantrel16: each lead at its sample div 8 plus a
// fixed offset, T of generation 2 ten rows down, no lead means.
TEST(RecordingWindowTraces, Vantrel16DrawsEveryLeadAtAFixedOffset) {
  const ColorValue pen = 0x0000FF;
  for (int ecgType : {1, 2}) {
    SCOPED_TRACE(ecgType);
    auto leads = std::make_unique<LeadBufferSet>();
    for (int lead : kRecorderChannels) (*leads)[lead].fill(800);  // 100 pixels
    ImageCanvas canvas(750, 1000, 0xFFFFFF);
    LiveTraceSettings s;
    s.ecgType = ecgType;
    s.screenHeight = 600;  // r = 50
    s.rowDivisor = 12;
    s.fixedOffsets = true;
    s.penColour = pen;
    s.leadMeans.fill(4000);  // never used
    DrawLiveSlice(canvas, *leads, 60, s);
    const int x = 40 * 750 / 3750;
    const int tRows = ecgType == 2 ? 10 : 6;
    for (int y : {100 - 50, 100 - 25, 100, 150, 200, 250, 300, 350, 100 + tRows * 50})
      EXPECT_EQ(canvas.Pixel(x, y), pen) << y;
    EXPECT_NE(canvas.Pixel(x, 100 + (16 - tRows) * 50), pen);
  }
}

}  // namespace
}  // namespace vantrel
