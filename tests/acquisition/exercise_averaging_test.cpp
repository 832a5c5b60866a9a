// Beat averaging, smoothing and the live drawing of the recording window.

#include <gtest/gtest.h>

#include "acquisition/exercise_averaging.h"
#include "acquisition/live_traces.h"
#include "core/app_state.h"
#include "core/settings.h"
#include "platform/canvas.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

RPeakList NoPeaks() {
  RPeakList peaks;
  peaks.fill(1);
  return peaks;
}

std::unique_ptr<LeadBufferSet> FlatLeads(uint16_t value) {
  auto leads = std::make_unique<LeadBufferSet>();
  for (auto& lead : *leads) lead.fill(value);
  return leads;
}

TEST(AveragingWindow, FollowsTheHeartRate) {
  struct Case {
    int rate;
    AveragingWindow window;
  };
  const Case cases[] = {{0, {60, 120}},   {72, {60, 120}},  {100, {60, 120}}, {101, {50, 100}},
                        {125, {50, 100}}, {126, {45, 94}},  {150, {45, 94}},  {151, {40, 88}},
                        {220, {40, 88}}};
  for (const Case& c : cases) EXPECT_EQ(AveragingWindowFor(c.rate), c.window) << c.rate;
}

TEST(BeatAveraging, SeventeenBeatsOfLeadsNearFourThousandDoNotWrap) {
  // Lead V1 at 4000 with a 90-count R wave: seventeen beats sum to about
  // 68000, past what 16 bits hold.
  auto leads = FlatLeads(4000);
  RPeakList peaks = NoPeaks();
  for (int b = 0; b < 20; ++b) {
    peaks[b] = 100 + b * 130;
    (*leads)[kLeadV1][peaks[b]] = 4090;
  }
  AverageBeatSet beats{};
  EXPECT_EQ(AverageTripleBeats(*leads, peaks, 2, 0, beats), 17);
  // After FilterBeat the flat part is the baseline (1) and the R peak
  // (sample 60) stands 90 above it.
  EXPECT_LE(beats[0][10], 1);
  EXPECT_EQ(beats[0][150], beats[0][10]);
  EXPECT_EQ(beats[0][kBeatSamplesBeforeR] - beats[0][10], 90);
}

TEST(BeatAveraging, OnlyValidBeatsCountAndAtMostSeventeen) {
  auto leads = FlatLeads(2000);
  RPeakList peaks = NoPeaks();
  // Invalid: 80 and below, 2800 and above; the list's own empty entries are 1.
  peaks[0] = 80;
  peaks[1] = 2800;
  peaks[2] = 81;
  peaks[3] = 2799;
  EXPECT_EQ([&] { AverageBeatSet b{}; return AverageTripleBeats(*leads, peaks, 0, 0, b); }(), 2);
  // Entries past the first 31 are not looked at.
  RPeakList late = NoPeaks();
  late[31] = 500;
  AverageBeatSet beats{};
  EXPECT_EQ(AverageTripleBeats(*leads, late, 0, 0, beats), 0);
  // No beat: the averages stay 0 (the count counts as 1).
  for (const auto& beat : beats)
    for (uint16_t v : beat) EXPECT_EQ(v, 0);
}

TEST(BeatAveraging, LeadThreeOfTheTripleDoesNotWrapWhereTwoLiesBelowOne) {
  // II below I everywhere: II - I is negative; the average of lead III must
  // still show the beat's shape, not a wrapped value near 65536.
  auto leads = FlatLeads(0);
  (*leads)[kLeadI].fill(3000);
  (*leads)[kLeadII].fill(1000);
  RPeakList peaks = NoPeaks();
  for (int b = 0; b < 5; ++b) {
    peaks[b] = 200 + b * 400;
    (*leads)[kLeadII][peaks[b]] = 1300;  // a 300-count R wave in II, so in III
  }
  AverageBeatSet beats{};
  ASSERT_EQ(AverageTripleBeats(*leads, peaks, 1, 0, beats), 5);
  EXPECT_LE(beats[2][20], 1);
  EXPECT_EQ(beats[2][kBeatSamplesBeforeR] - beats[2][20], 300);
  EXPECT_EQ(beats[1][kBeatSamplesBeforeR] - beats[1][20], 300);  // II itself
  EXPECT_EQ(beats[0][kBeatSamplesBeforeR], beats[0][20]);        // I is flat
}

TEST(BeatAveraging, ItemZeroAveragesIIV2V5) {
  const LeadTriple& t = TripleOf(0);
  EXPECT_EQ(t.averaged, (std::array<int, 3>{kLeadII, kLeadV2, kLeadV5}));
  EXPECT_EQ(TripleOf(99).text, TripleOf(0).text);
  EXPECT_EQ(TripleChoiceItems(),
            QStringList({"D1 D2 V1-V6", "D1 D2 D3", "V1 V2 V3", "V4 V5 V6", "D2 V1 V5", "D2 V1 V6",
                         "D2 V2 V5", "D2 V2 V6"}));
}

TEST(SmoothTail6, EachSampleTakesTheMeanOfTheSixAfterIt) {
  LeadSamples x{};
  for (int n = 0; n < kLeadSamples; ++n) x[n] = static_cast<uint16_t>(n % 7 == 0 ? 600 : 0);
  const LeadSamples before = x;
  SmoothTail6(x, 60);
  for (int n = 24; n <= 54; ++n) {
    int sum = 0;
    for (int k = 1; k <= 6; ++k) sum += before[n + k];
    EXPECT_EQ(x[n], sum / 6) << n;
  }
  EXPECT_EQ(x[23], before[23]);
  EXPECT_EQ(x[55], before[55]);
}

LiveTraceSettings Settings(int ecgType = 1) {
  LiveTraceSettings s;
  s.ecgType = ecgType;
  s.screenHeight = 1100;  // row height 100
  s.canvasColour = 0xFFFFFF;
  s.penColour = 0x0000FF;
  return s;
}

std::vector<CanvasCall> Polylines(const RecordingCanvas& c) { return c.CallsOf(CanvasOp::Polyline); }

TEST(LiveSlice, NineTracesAtThirtyDrawSamplesZeroToThirtyAndClearTheMargin) {
  auto leads = FlatLeads(800);
  (*leads)[kLeadV1][30] = 1600;
  RecordingCanvas canvas(3750, 1000);
  LiveTraceSettings s = Settings(2);
  s.leadMeans[kLeadV1] = 800;
  s.leadMeans[kLeadAux] = 80;
  DrawLiveSlice(canvas, *leads, 30, s);
  const auto lines = Polylines(canvas);
  ASSERT_EQ(lines.size(), 9u);
  for (const CanvasCall& l : lines) {
    ASSERT_EQ(l.points.size(), 31u);
    EXPECT_EQ(l.points.front().x(), 0);
    EXPECT_EQ(l.points.back().x(), 30);
    EXPECT_EQ(l.pen.color, 0x0000FF);
  }
  // V1 (row 3): sample div 8 + 3 rows - mean div 8.
  EXPECT_EQ(lines[2].points[0].y(), 100 + 300 - 100);
  EXPECT_EQ(lines[2].points[30].y(), 200 + 300 - 100);
  // T of generation 2: row 9, its mean subtracted.
  EXPECT_EQ(lines[8].points[0].y(), 100 + 900 - 10);
  // The slice and the left margin were cleared.
  const auto rects = canvas.CallsOf(CanvasOp::Rectangle);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].x1, 30 + 6);
  EXPECT_EQ(rects[0].x2, 61 + 16);
  EXPECT_EQ(rects[1].x1, 0);
  EXPECT_EQ(rects[1].x2, 16);
}

TEST(LiveSlice, ANewInstallationDrawsARecorderAtItsBaselineOnTheTraceRows) {
  // No Mean key has been stored yet: the means are what the program starts with.
  testing::TempPrefix prefix;
  AppState state;
  LoadSettings(state, -1);
  auto leads = FlatLeads(2048);  // the recorder's mid-scale baseline
  RecordingCanvas canvas(3750, 1000);
  LiveTraceSettings s = Settings(2);
  s.leadMeans = state.LeadMeans;
  DrawLiveSlice(canvas, *leads, 30, s);
  const auto lines = Polylines(canvas);
  ASSERT_EQ(lines.size(), 9u);
  for (int row = 1; row <= 8; ++row) EXPECT_EQ(lines[row - 1].points[0].y(), 100 * row) << row;
}

TEST(LiveSlice, TheAuxiliaryChannelOfOlderRecordersSharesRowSixWithoutMean) {
  auto leads = FlatLeads(800);
  RecordingCanvas canvas(2812, 1000);
  LiveTraceSettings s = Settings(0);
  s.leadMeans[kLeadAux] = 800;
  DrawLiveSlice(canvas, *leads, 60, s);
  const auto lines = Polylines(canvas);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[8].points[0].y(), 100 + 600);
  EXPECT_EQ(lines[8].points[0].x(), 30);  // generation 0 sweeps 2812 samples
}

TEST(LiveSlice, OnlyEveryThirtiethSampleDrawsAndEcgStopsClearingAtThreeHundred) {
  auto leads = FlatLeads(800);
  RecordingCanvas canvas(3750, 1000);
  LiveTraceSettings s = Settings();
  DrawLiveSlice(canvas, *leads, 0, s);
  DrawLiveSlice(canvas, *leads, 31, s);
  DrawLiveSlice(canvas, *leads, 59, s);
  EXPECT_TRUE(canvas.Calls().empty());
  s.ecgMode = true;
  DrawLiveSlice(canvas, *leads, 270, s);
  EXPECT_EQ(canvas.Count(CanvasOp::Rectangle), 1);
  canvas.Clear();
  DrawLiveSlice(canvas, *leads, 300, s);
  EXPECT_EQ(canvas.Count(CanvasOp::Rectangle), 0);
  EXPECT_EQ(canvas.Count(CanvasOp::Polyline), 9);
  s.ecgMode = false;  // preview and exercise always clear
  canvas.Clear();
  DrawLiveSlice(canvas, *leads, 300, s);
  EXPECT_EQ(canvas.Count(CanvasOp::Rectangle), 1);
}

TEST(LiveSlice, TheTripleViewStartsAtSixtyComputesD3AndSmoothsInPlace) {
  auto leads = FlatLeads(0);
  (*leads)[kLeadI].fill(3000);
  (*leads)[kLeadII].fill(1000);
  (*leads)[kLeadII][50] = 1600;
  RecordingCanvas canvas(3750, 1000);
  LiveTraceSettings s = Settings();
  s.shownTriple = 1;
  DrawLiveSlice(canvas, *leads, 30, s);
  EXPECT_EQ(canvas.Count(CanvasOp::Polyline), 0);
  DrawLiveSlice(canvas, *leads, 60, s);
  const auto lines = Polylines(canvas);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].points.front().x(), 24);
  EXPECT_EQ(lines[0].points.back().x(), 54);
  // D3 = II - I + 4096 over 30..60; sample 49 smoothed over 50..55.
  EXPECT_EQ((*leads)[kLeadIII][56], 2096);
  EXPECT_EQ((*leads)[kLeadII][49], (1600 + 5 * 1000) / 6);
  EXPECT_EQ((*leads)[kLeadII][50], 1000);  // from 51..56, not yet smoothed
  EXPECT_EQ((*leads)[kLeadII][55], 1000);  // after a - 6: left for the next slice
  EXPECT_EQ(lines[1].points[49 - 24].y(), (1600 + 5 * 1000) / 6 / 8 + 100);
  EXPECT_EQ(lines[0].points[0].y(), 3000 / 8 - 100);
  EXPECT_EQ(lines[2].points[32 - 24].y(), 2096 / 8 + 300);
}

TEST(AverageBeatsDrawing, DrawsTheWindowOfTheRateInTheRightFifth) {
  AverageBeatSet beats{};
  for (int k = 0; k < 3; ++k) beats[k][60] = 300;
  RecordingCanvas canvas(1000, 600);
  LiveTraceSettings s = Settings();
  s.screenHeight = 1200;  // averages: row height 100
  s.labelPanelWidth = 20;
  DrawAverageBeats(canvas, beats, 100, s);
  const auto lines = Polylines(canvas);
  ASSERT_EQ(lines.size(), 3u);
  // Rate 100: j = 5 .. 180 (samples R - 55 .. R + 120).
  EXPECT_EQ(lines[0].points.size(), 176u);
  EXPECT_EQ(lines[0].points.front().x(), 5 * 180 / 180 + 800);
  EXPECT_EQ(lines[0].pen.width, 2);
  EXPECT_EQ(lines[1].points[55].y(), 100 + 400);
  EXPECT_EQ(canvas.Pen().width, 1);
  canvas.Clear();
  DrawAverageBeats(canvas, beats, 101, s);
  EXPECT_EQ(Polylines(canvas)[0].points.size(), 146u);  // j = 15 .. 160
  const auto rects = canvas.CallsOf(CanvasOp::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].x1, 800);
  EXPECT_EQ(rects[0].pen.color, 0xFF0000);
}

}  // namespace
}  // namespace vantrel
