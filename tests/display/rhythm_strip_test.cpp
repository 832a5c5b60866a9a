// The rhythm strip: its buttons, the trace's geometry worked out by hand on a
// flat lead with a plateau, the beat ticks, the comparison trace, the loop,
// and the window's settings and neighbours.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "core/settings.h"
#include "display/rhythm_strip.h"
#include "display/rythme_form.h"
#include "platform/canvas.h"
#include "platform/ini_file.h"
#include "platform/screen.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

TEST(RhythmStripRules, ButtonsLeadsAndTitles) {
  const std::pair<int, int> down[] = {{90, 96}, {93, 99}, {94, 94}, {100, 100}, {0, 6}};
  for (const auto& [from, to] : down) EXPECT_EQ(RhythmFreqSensDown(from), to) << from;
  const std::pair<int, int> up[] = {{10, 3}, {9, 2}, {8, 8}, {60, 53}, {-5, -5}};
  for (const auto& [from, to] : up) EXPECT_EQ(RhythmFreqSensUp(from), to) << from;
  EXPECT_EQ(RhythmGainDown(35), 70);
  EXPECT_EQ(RhythmGainUp(35), 17);
  EXPECT_EQ(RhythmGainUp(1), 0);
  EXPECT_EQ(NextRhythmLead(12), 1);
  EXPECT_EQ(NextRhythmLead(2), 3);
  EXPECT_EQ(RhythmTitle(1), "Rythme D1");
  EXPECT_EQ(RhythmTitle(6), "Rythme AVF");
  EXPECT_EQ(RhythmTitle(12), "Rythme V6");
  EXPECT_EQ(RhythmTitle(0), "");
  EXPECT_EQ(RhythmTitle(13), "");
}

// Lead II flat at 2000 with a plateau of 100 over samples 1000..1099; with
// Filter 0 the strip sees 0 and 100: m 0, M 100, mean 10000 / 2980 = 3.
class RhythmStripTest : public ::testing::Test {
 protected:
  RhythmStripTest() {
    state.settings.Filter = 0;
    state.settings.MagnitudeDivisor = 16;
    state.settings.EcgPenColor = clRed;
    state.settings.EcgContrastPenColor = clGreen;
    for (LeadBufferSet* set : {&state.LeadBuffers, &state.CompareLeadBuffers}) {
      for (auto& lead : *set) lead.fill(2000);
      for (int k = 1000; k < 1100; ++k) (*set)[kLeadII][k] = 2100;
    }
    view.gain = 35;  // D = 35 × 600 / 16 = 1312
    view.windowWidth = 900;
    view.windowHeight = 600;
    view.screenWidth = 1200;
  }
  RecordingCanvas Strip() {
    RecordingCanvas canvas(900, 600);
    DrawRhythmStrip(canvas, state, view);
    return canvas;
  }

  AppState state;
  RhythmStripView view;
};

TEST_F(RhythmStripTest, TraceIsDrawnTwiceOverFiveSixthsOfTheWidth) {
  const RecordingCanvas canvas = Strip();
  const auto traces = canvas.CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(traces.size(), 2u);
  const auto& p = traces[0].points;
  ASSERT_EQ(p.size(), 1u + 1486u);
  // base = (600 / 2 − 100 × 16 / 70) / 2 = 139; the plateau 600 × 100 / 1312 = 45 lower.
  EXPECT_EQ(p[0], QPoint(1, 139));
  EXPECT_EQ(p[1], QPoint(2, 139));  // sample i at 900 × 5 × i / 9000
  EXPECT_EQ(p[1 + 500 - 5], QPoint(250, 139 + 45));
  EXPECT_EQ(p.back(), QPoint(745, 139));
  EXPECT_EQ(traces[1].points[1], QPoint(2, 140));
  EXPECT_EQ(traces[0].pen.color, clRed);
  EXPECT_EQ(canvas.TextStrings(), QStringList{"Rythme D2"});
  EXPECT_EQ(canvas.Texts()[0].pos, QPoint(400, 10));
}

TEST_F(RhythmStripTest, BaselineRulesGainZeroAndLeadsOutsideTheRange) {
  // A trace whose scaled mean passes 4/15 of the height starts at 25: lead
  // II 400 above a short dip, at gain 1 (D = 600 / 16 = 37).
  for (int k = 0; k < kLeadSamples; ++k) state.LeadBuffers[kLeadII][k] = k >= 20 && k <= 30 ? 2000 : 2400;
  view.gain = 1;
  EXPECT_EQ(Strip().CallsOf(CanvasOp::Polyline)[0].points[0], QPoint(1, 6511));  // 25 + 600 × 400 / 37
  // Halving a gain of 1 gives 0, drawn (and kept) as 1.
  view.gain = 0;
  Strip();
  EXPECT_EQ(view.gain, 1);
  view.lead = 13;
  const RecordingCanvas none = Strip();
  EXPECT_EQ(none.Count(CanvasOp::Polyline), 0);
  EXPECT_TRUE(none.TextStrings().isEmpty());
}

TEST_F(RhythmStripTest, TicksMarkTheLastDetectionAndTheComparisonIsShifted) {
  state.RPeakCount = 3;
  state.RPeakMarks[0] = 300;
  state.RPeakMarks[1] = 1200;
  state.RPeakMarks[2] = 2999;
  state.RPeakMarks[3] = 1500;  // past the count
  RecordingCanvas canvas = Strip();
  auto lines = canvas.Lines();
  std::vector<RecordedLine> ticks;
  for (const RecordedLine& l : lines) {
    if (l.pen.width == 2) ticks.push_back(l);
  }
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[0].from, QPoint(75, 550));
  EXPECT_EQ(ticks[0].to, QPoint(75, 558));
  EXPECT_EQ(ticks[2].from.x(), 749);  // 900 × 2999 / 3600
  EXPECT_EQ(ticks[0].pen.color, clGreen);
  state.RPeakCount = 0;
  EXPECT_EQ(Strip().Lines().size(), 2u * 1486u);

  view.compare = true;
  const auto traces = Strip().CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(traces.size(), 4u);
  // base 139 + window height / 4.
  EXPECT_EQ(traces[2].points[0], QPoint(1, 139 + 150));
  EXPECT_EQ(traces[2].pen.color, clGreen);
  EXPECT_EQ(traces[2].pen.width, 1);
}

TEST_F(RhythmStripTest, WindowDrawsGridAxesAndALoopThatStaysInsideTheRecord) {
  state.CurrentRefPoints = {1, 1, 1, 1, 1, 1};
  RecordingCanvas canvas(900, 600);
  DrawRhythmWindow(canvas, state, view);
  const auto polylines = canvas.CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(polylines.size(), 4u);  // QRS loop, T loop, the trace twice
  const QPoint o(900 * 22 / 24, 600 * 2 / 5);
  EXPECT_EQ(polylines[0].points, (std::vector<QPoint>{o, o}));  // unset points: one point at the origin
  EXPECT_EQ(polylines[1].pen.color, clBlue);
  // Points past the record are held to it; a T end before its onset draws no loop.
  state.CurrentRefPoints = {1, 1, 2990, 5000, 3000, 2000};
  RecordingCanvas far(900, 600);
  DrawRhythmWindow(far, state, view);
  const auto loops = far.CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(loops.size(), 3u);  // the T loop ends before it starts
  for (const QPoint& p : loops[0].points) EXPECT_EQ(p, o);
  // 51 + 13 grid lines, the top line and the two axes.
  EXPECT_EQ(canvas.Count(CanvasOp::LineTo), 51 + 13 + 1 + 2);
}

TEST(RythmeForm, RightClickStepsTheLeadAndEveryPressAndThresholdChangeIsStored) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  AppState state;
  state.settings.FREQSENS = 90;
  IniFile(kSettingsFileName).WriteInteger("SETUP", "Rythmelead", 12);
  int loads = 0;
  int protocolRuns = 0;
  auto form = CreateForm<TRythmeForm>(state);
  form->Services().loadClick = [&](AppState&) { return ++loads > 0; };
  form->Services().activateProtocol = [&] { ++protocolRuns; };
  form->SetBounds(0, 0, 600, 300);
  form->Show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form->RhythmLead(), 12);
  EXPECT_GE(loads, 1);
  ASSERT_FALSE(form->Picture().isNull());

  form->FormMouseDown(Qt::RightButton, 10, 10);
  EXPECT_EQ(form->RhythmLead(), 1);
  EXPECT_EQ(IniFile(kSettingsFileName).ReadInteger("SETUP", "Rythmelead", 0), 1);
  form->FormMouseDown(Qt::LeftButton, 10, 10);
  EXPECT_EQ(IniFile(kSettingsFileName).ReadInteger("SETUP", "Rythmelead", 0), 1);

  form->SpinButton2DownClick();
  EXPECT_EQ(state.settings.FREQSENS, 96);
  form->SpinButton2DownClick();
  EXPECT_EQ(state.settings.FREQSENS, 96);
  EXPECT_EQ(IniFile(kSettingsFileName).ReadString("FREQUENCY", "FREQSENS", ""), "96");
  EXPECT_EQ(protocolRuns, 2);

  const int gain = form->RhythmGain();
  form->Button3Click();
  EXPECT_EQ(form->RhythmGain(), gain * 2);
  form->Button4Click();
  EXPECT_EQ(form->RhythmGain(), gain);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
}

}  // namespace
}  // namespace vantrel
