// The viewer's averaged-beat layout: the groups, averages that stay right
// for leads near the top of the 16-bit sums (III and aVR sit near 4096), the
// beats that count, the divisor, and the picture with its reloads and the
// span drawn for the heart rate.

#include <algorithm>

#include <gtest/gtest.h>

#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "display/average_layout.h"
#include "display/view_drawing.h"
#include "platform/canvas.h"
#include "tests/core/synthetic_record.h"
#include "tests/support/test_data.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

RPeakList Peaks(std::initializer_list<int> positions) {
  RPeakList peaks;
  peaks.fill(1);
  int i = 0;
  for (int p : positions) peaks[i++] = p;
  return peaks;
}

// A beat of 100 samples (P onset to T end), so that even 160 beats a minute
// do not overlap.
fixtures::SyntheticEcgParams NarrowBeats(int heartRate) {
  fixtures::SyntheticEcgParams params;
  params.heartRate = heartRate;
  params.shape = {-35, -28, -22, -10, -5, 5, 10, 25, 45, 65};
  return params;
}

void LoadSynthetic(const fixtures::SyntheticEcgParams& params, LeadBufferSet& leads) {
  ChannelsToLeadBuffers(fixtures::GenerateSyntheticEcg(params).channels, leads);
  DeriveLeads(leads, LeadIIIFallback::KeepSample);
}

TEST(AverageLayout, GroupsAreTheFourLeadTriples) {
  EXPECT_EQ(AverageGroupLeads(1), (std::array<int, 3>{kLeadI, kLeadII, kLeadIII}));
  EXPECT_EQ(AverageGroupLeads(2), (std::array<int, 3>{kLeadAVR, kLeadAVL, kLeadAVF}));
  EXPECT_EQ(AverageGroupLeads(3), (std::array<int, 3>{kLeadV1, kLeadV2, kLeadV3}));
  EXPECT_EQ(AverageGroupLeads(4), (std::array<int, 3>{kLeadV4, kLeadV5, kLeadV6}));
}

TEST(AverageLayout, SeventeenBeatsOfLeadsNearTheSumLimitAverageToTheBeat) {
  // 120 a minute from sample 100: 18 beats before 2750, of which 17 count.
  // Every beat is the same, so each average is what the first beat alone
  // averages to. Lead II twice lead I gives lead III a beat; lowered by 250
  // it sits around 3855, so 17 of some of its samples pass 65535 and of
  // others do not.
  auto leads = std::make_unique<LeadBufferSet>();
  fixtures::SyntheticEcgParams params = NarrowBeats(120);
  params.leadFactors = {1, 2, 1, 1, 1, 1, 1, 1};
  LoadSynthetic(params, *leads);
  for (uint16_t& sample : (*leads)[kLeadIII]) sample = uint16_t(sample - 250);
  const auto [low, high] = std::minmax_element((*leads)[kLeadIII].begin() + 40, (*leads)[kLeadIII].begin() + 2800);
  ASSERT_GT(*high * 17, 65535);
  ASSERT_LT(*low * 17, 65536);
  RPeakList peaks;
  peaks.fill(1);
  for (int b = 0; b < 20; ++b) peaks[b] = 100 + 150 * b;
  for (int group = 1; group <= 4; ++group) {
    GroupBeats beats{};
    EXPECT_EQ(AverageGroupBeats(*leads, peaks, group, 1, beats), 17);
    GroupBeats first{};
    ASSERT_EQ(AverageGroupBeats(*leads, Peaks({100}), group, 1, first), 1);
    for (int k = 0; k < 3; ++k) {
      const int lead = AverageGroupLeads(group)[k];
      EXPECT_EQ(beats[k], first[k]) << "lead " << lead;
    }
  }
}

TEST(AverageLayout, OnlyBeatsWithTheirWholeSpanInsideTheRecordCount) {
  auto leads = std::make_unique<LeadBufferSet>();
  for (auto& lead : *leads) lead.fill(3000);
  // 80, 2750 and the empty entry 1 do not count; 81 and 2749 do.
  (*leads)[kLeadI][81] = 3100;
  (*leads)[kLeadI][2749] = 3300;
  GroupBeats beats{};
  EXPECT_EQ(AverageGroupBeats(*leads, Peaks({80, 81, 1, 2749, 2750}), 1, 0, beats), 2);
  // The R sample is the mean of 3100 and 3300 over the flat 3000.
  EXPECT_EQ(beats[0][60] - beats[0][20], 200);
  // No beat: every average is all zero before FilterBeat, and stays so.
  EXPECT_EQ(AverageGroupBeats(*leads, Peaks({}), 1, 0, beats), 0);
  EXPECT_EQ(beats[1], BeatSamples{});
}

TEST(AverageLayout, DivisorFollowsTheAmplitudeAndIsNeverZero) {
  EXPECT_EQ(AverageDivisor(35, 16), 1312);
  EXPECT_EQ(AverageDivisor(70, 16), 2625);
  EXPECT_EQ(AverageDivisor(0, 0), 1312);  // unusable settings draw as 35/16
  EXPECT_EQ(AverageDivisor(1, 1000000), 1);
}

class AverageLayoutPicture : public ::testing::Test {
 protected:
  void UseRecord(int heartRate) {
    LoadSynthetic(NarrowBeats(heartRate), stored);
    state.LeadBuffers = stored;
  }
  // R spikes of known height at 60 a minute on a flat line; no mains mean.
  void UseSpikes() {
    testing::MakeRecord(stored, testing::RegularBeats(300, 300, 2700));
    DeriveLeads(stored, LeadIIIFallback::KeepSample);
    state.LeadBuffers = stored;
    state.settings.Filter = 0;
  }
  bool Load(AppState& s) {
    ++loads;
    s.LeadBuffers = stored;
    return true;
  }
  RecordingCanvas Draw(bool grid) {
    ViewOptions o;
    o.grid = grid;
    RecordingCanvas canvas(1080, 800);
    AverageTekenen(canvas, state, o, [this](AppState& s) { return Load(s); });
    return canvas;
  }

  AppState state;
  LeadBufferSet stored{};
  int loads = 0;
};

TEST_F(AverageLayoutPicture, TwelveBeatsInTwoRowsFromFiveReloadsOfTheRecordShown) {
  UseSpikes();
  state.RecordIndex = 3;
  state.settings.Pendikte = 2;
  state.settings.EcgPenColor = clRed;
  const RecordingCanvas canvas = Draw(true);
  EXPECT_EQ(loads, 5);
  EXPECT_EQ(state.RecordIndex, 3);  // what is confirmed or printed next is this record
  EXPECT_EQ(canvas.TextStrings(), QStringList({"D1", "D2", "D3", "AVR", "AVL", "AVF", "V1", "V2", "V3", "V4",
                                               "V5", "V6"}));
  EXPECT_EQ(canvas.Texts()[7].pos, QPoint(270, 400));  // 3 × W / 12

  const auto traces = canvas.CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(traces.size(), 12u);
  // At 60 a minute the span is samples 5..180 of each average: R − 55 .. R + 120.
  // The last group's beats, V4, V5 and V6, carry 120, 100 and 80 % of the
  // spike (a peak of 480, 400 and 320 counts); with the lowest count taken
  // off, each beat is its flat at the peak's height and the spike down to 0.
  // The beat's mean (below 1312 counts, D at 35/16) moves nothing, so the
  // top y0 is H / 8 + 2H / 5 = 420, and a count lies 800 / 1312 pixel lower:
  // the flat 292, 243 and 195 below the top, the spike's seven samples as
  // listed, R on the top.
  struct Level {
    int flat;
    std::vector<int> spike;
  };
  const Level group4[] = {{420 + 292, {420 + 248, 420 + 175, 420 + 58, 420, 420 + 58, 420 + 175, 420 + 248}},
                          {420 + 243, {420 + 207, 420 + 146, 420 + 48, 420, 420 + 48, 420 + 146, 420 + 207}},
                          {420 + 195, {420 + 165, 420 + 117, 420 + 39, 420, 420 + 39, 420 + 117, 420 + 165}}};
  for (size_t t = 0; t < traces.size(); ++t) {
    const int group = int(t) / 3 + 1;
    const int lead = int(t) % 3;
    const int x0 = (group == 2 || group == 4 ? 540 : 0) + lead * 180;
    SCOPED_TRACE(t);
    EXPECT_EQ(traces[t].pen.color, clRed);
    EXPECT_EQ(traces[t].pen.width, 2);
    ASSERT_EQ(traces[t].points.size(), 1u + 176u);
    EXPECT_EQ(traces[t].points[0].x(), x0 + 5);
    EXPECT_EQ(traces[t].points.back().x(), x0 + 180);
    if (group == 4) {
      std::vector<int> levels;
      for (const QPoint& p : traces[t].points) levels.push_back(p.y());
      EXPECT_EQ(levels.front(), group4[lead].flat);
      EXPECT_EQ(testing::RunsOffFlat(levels, group4[lead].flat), std::vector<std::vector<int>>{group4[lead].spike});
    }
  }
  // The grid: 18 vertical and 16 horizontal lines, the dots between.
  const auto lines = canvas.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const RecordedLine& l) { return l.pen.width == 1; }), 34);
  EXPECT_GT(canvas.Count(CanvasOp::SetPixel), 0);
  EXPECT_EQ(Draw(false).Count(CanvasOp::SetPixel), 0);
}

TEST_F(AverageLayoutPicture, AFasterHeartShowsAShorterSpan) {
  struct Case {
    int rate;
    int first, last;  // samples of the average drawn
  };
  for (const Case& c : {Case{60, 5, 180}, Case{110, 15, 160}, Case{140, 20, 154}, Case{160, 25, 148}}) {
    UseRecord(c.rate);
    const auto traces = Draw(false).CallsOf(CanvasOp::Polyline);
    ASSERT_EQ(traces.size(), 12u);
    EXPECT_EQ(traces[0].points.size(), size_t(1 + c.last - c.first + 1)) << c.rate;
    EXPECT_EQ(traces[0].points[0].x(), c.first) << c.rate;
  }
}

TEST(AverageLayoutSmoke, RealRecordingAveragesEveryGroup) {
  testing::TempPrefix prefix;
  AppState state;
  ASSERT_TRUE(testing::LoadTestRecording(state, "ptb-s0010.ecg"));
  state.ViewMode = kViewAverage;
  RecordingCanvas canvas(1024, 700);
  ViewOptions o;
  DrawView(canvas, state, o);
  EXPECT_EQ(canvas.CallsOf(CanvasOp::Polyline).size(), 12u);
  EXPECT_GT(state.RPeakCount, 5);
  for (const BeatSamples& beat : state.AverageBeats) {
    EXPECT_GT(*std::max_element(beat.begin(), beat.end()), 20);  // a beat, not a flat line
  }
}

}  // namespace
}  // namespace vantrel
