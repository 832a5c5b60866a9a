#include "analysis/measurements.h"
#include "tests/support/test_data.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr int kBase = 2048;

// One synthetic beat on a flat baseline, waves as plateaus so every expected
// value can be worked out by hand (raw values: smaller = higher on screen).
//   P  100..130: 108..122 2 mm up (36 counts), sample 115 one count more
//   QRS 200..230: Q 204..206 20 counts down, R 208..214 up to 360 counts at
//                 211, S 218..222 90 counts down
//   ST 245..250 (15..20 after QRS end) 18 counts up
//   T  300..360: 310..350 inverted, 54 counts down, sample 330 55 down
const RefPointSet kBeatPoints{100, 130, 200, 230, 300, 360};

void Fill(LeadSamples& x, int from, int to, int value) {
  for (int i = from; i <= to; ++i) x[i] = static_cast<uint16_t>(value);
}

LeadSamples FlatLead(int level = kBase) {
  LeadSamples x;
  x.fill(static_cast<uint16_t>(level));
  return x;
}

LeadSamples SyntheticBeat() {
  LeadSamples x = FlatLead();
  Fill(x, 108, 122, kBase - 36);
  x[115] = kBase - 37;
  Fill(x, 204, 206, kBase + 20);
  Fill(x, 208, 214, kBase - 200);
  x[211] = kBase - 360;
  Fill(x, 218, 222, kBase + 90);
  Fill(x, 245, 250, kBase - 18);
  Fill(x, 310, 350, kBase + 54);
  x[330] = kBase + 55;
  return x;
}

TEST(MeasurementsTest, SyntheticBeatGivesHandWorkedAmplitudes) {
  const LeadSamples x = SyntheticBeat();
  struct Case {
    const char* name;
    int value;
    int expected;
  };
  const Case cases[] = {
      // level of 113..118 = 12071 / 6 = 2011; (2048 - 2011) * 10 / 18
      {"P+", PPositiveAmplitude(x, kBeatPoints), 20},
      // peak stays at Pon + 6; 104..109 lie partly on the wave: +6, clamped
      {"P-", PNegativeAmplitude(x, kBeatPoints), 0},
      {"Q", QAmplitude(x, kBeatPoints), 20 * 10 / 18},
      {"R", RAmplitude(x, kBeatPoints), 360 * 10 / 18},
      {"S", SAmplitude(x, kBeatPoints), 90 * 10 / 18},
      {"STj", StLevel(x, kBeatPoints, 0), 0},
      {"ST60", StLevel(x, kBeatPoints, 3), 10},
      {"ST unknown kind", StLevel(x, kBeatPoints, 7), 0},
      {"T+", TPositiveAmplitude(x, kBeatPoints), 0},
      // level of 328..333 = B + 325 / 6 = B + 54
      {"T-", TNegativeAmplitude(x, kBeatPoints), -30},
      {"T half", THalfAmplitude(x, kBeatPoints), -30},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(MeasurementsTest, UprightTAndDownwardPSwapSigns) {
  LeadSamples x = FlatLead();
  Fill(x, 310, 350, kBase - 90);  // upright T, 5 mm, peak sample at 330
  x[330] = kBase - 91;
  Fill(x, 108, 122, kBase + 36);  // inverted P, 2 mm, peak sample at 115
  x[115] = kBase + 37;
  EXPECT_EQ(TPositiveAmplitude(x, kBeatPoints), 50);
  EXPECT_EQ(TNegativeAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(THalfAmplitude(x, kBeatPoints), 50);
  EXPECT_EQ(PPositiveAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(PNegativeAmplitude(x, kBeatPoints), -20);
}

TEST(MeasurementsTest, FlatLeadMeasuresZeroEverywhere) {
  const LeadSamples x = FlatLead();
  EXPECT_EQ(PPositiveAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(PNegativeAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(QAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(RAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(SAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(StLevel(x, kBeatPoints, 3), 0);
  EXPECT_EQ(TPositiveAmplitude(x, kBeatPoints), 0);
  EXPECT_EQ(TNegativeAmplitude(x, kBeatPoints), 0);
}

TEST(MeasurementsTest, QIsZeroAfterAnEarlyRiseHoweverDeepALaterDip) {
  LeadSamples x = FlatLead();
  x[203] = kBase - 7;            // rises 7 counts within the first quarter (200..207)
  Fill(x, 209, 212, kBase + 200);  // deep dip later in the first half
  EXPECT_EQ(QAmplitude(x, kBeatPoints), 0);
  x[203] = kBase - 6;  // 6 counts is not yet a rise
  EXPECT_EQ(QAmplitude(x, kBeatPoints), 200 * 10 / 18);
}

TEST(MeasurementsTest, QStopsAtTheUpstroke) {
  LeadSamples x = FlatLead();
  x[204] = kBase + 30;
  x[208] = kBase - 11;            // upstroke begins: the search stops after this sample
  x[210] = kBase + 90;            // later dip is not looked at
  EXPECT_EQ(QAmplitude(x, kBeatPoints), 30 * 10 / 18);
}

TEST(MeasurementsTest, QIsNeverNegativeWhenQrsEndLiesBeforeItsOnset) {
  const LeadSamples x = SyntheticBeat();
  RefPointSet reversed = kBeatPoints;
  reversed[kQrsEnd] = reversed[kQrsOnset] - 5;
  EXPECT_EQ(QAmplitude(x, reversed), 0);
}

TEST(MeasurementsTest, SIsNegativeWhenTheSecondHalfStaysAboveTheReference) {
  LeadSamples x = FlatLead();
  x[200] = kBase + 100;            // onset low: reference (2148 + 2048) / 2 = 2098
  Fill(x, 201, 229, kBase - 100);  // second half never below it; its maximum is x[230]
  EXPECT_EQ(SAmplitude(x, kBeatPoints), -50 * 10 / 18);
}

TEST(MeasurementsTest, RUsesTheMeanOfTheTwoQrsEndSamples) {
  LeadSamples x = FlatLead();
  x[200] = kBase + 36;  // onset lies 36 counts low, end on the baseline
  x[211] = kBase - 54;
  // reference (2084 + 2048) / 2 = 2066; 2066 - 1994 = 72
  EXPECT_EQ(RAmplitude(x, kBeatPoints), 72 * 10 / 18);
}

TEST(MeasurementsTest, StLevelBaselineIsTheSumOfTwelveSamplesHalved) {
  LeadSamples x = FlatLead();
  Fill(x, 195, 200, kBase + 9);  // onset side 9 counts low: baseline mean + 4.5
  // base = (6 * 2057 + 6 * 2048) / 2 = 12315; level 6 * 2048 = 12288; 27 * 10 / 108
  EXPECT_EQ(StLevel(x, kBeatPoints, 3), 2);
}

// Lead I (kind 1) and aVF formed from I and II (kind 6) get the deflections
// x and y from sample from + 2 on; samples from..from + 1 stay on the baseline.
LeadBufferSet FrontalLeads(int x, int y, int from, int to) {
  LeadBufferSet leads{};
  leads[kLeadI] = FlatLead();
  leads[kLeadII] = FlatLead();
  for (int i = from + 2; i <= to; ++i) {
    leads[kLeadI][i] = static_cast<uint16_t>(kBase - x);
    // 2 * II - I = 2048 - 2y  ->  II = 2048 - y - x / 2
    leads[kLeadII][i] = static_cast<uint16_t>(kBase - y - x / 2);
  }
  return leads;
}

TEST(MeasurementsTest, FrontalAxisCoversEveryQuadrantWithFactor57) {
  const double pi = std::acos(-1.0);
  struct Case {
    int x, y;
    double expected;
  };
  const Case cases[] = {
      {100, 0, 0.0},
      {100, 100, 57 * pi / 4},          // 44.77, printed 45
      {0, 100, 57 * pi / 2},            // 89.54, not above a limit of 90
      {-100, 100, 57 * 3 * pi / 4},
      {-100, 0, 57 * pi},               // 179.07, the largest magnitude
      {-100, -100, -57 * 3 * pi / 4},
      {0, -100, -57 * pi / 2},
      {100, -100, -57 * pi / 4},
      {0, 0, 0.0},
  };
  for (const Case& c : cases) {
    const LeadBufferSet leads = FrontalLeads(c.x, c.y, 200, 230);
    EXPECT_EQ(AxisAmplitude(leads, 1, 200, 230), c.x) << c.x << "," << c.y;
    EXPECT_EQ(AxisAmplitude(leads, 6, 200, 230), c.y) << c.x << "," << c.y;
    EXPECT_NEAR(FrontalAxis(leads, 200, 230), c.expected, 1e-9) << c.x << "," << c.y;
  }
  EXPECT_NEAR(FrontalAxis(FrontalLeads(100, 100, 200, 230), 200, 230), 44.7677, 1e-4);
  EXPECT_NEAR(FrontalAxis(FrontalLeads(-100, 0, 200, 230), 200, 230), 179.0708, 1e-4);
}

TEST(MeasurementsTest, AxisAmplitudeKeepsTheFirstOfEqualDeviations) {
  LeadBufferSet leads{};
  leads[kLeadI] = FlatLead();
  leads[kLeadII] = FlatLead();
  leads[kLeadI][205] = kBase - 40;
  leads[kLeadI][210] = kBase + 40;
  EXPECT_EQ(AxisAmplitude(leads, 1, 200, 230), 40);
  leads[kLeadI][205] = kBase + 40;
  leads[kLeadI][210] = kBase - 40;
  EXPECT_EQ(AxisAmplitude(leads, 1, 200, 230), -40);
  EXPECT_EQ(AxisAmplitude(leads, 2, 200, 230), 0);   // unknown kind
  EXPECT_EQ(AxisAmplitude(leads, 1, 230, 200), 0);   // empty window
}

TEST(MeasurementsTest, SecondBuildTakesLeadIBaselineFromSixSamples) {
  LeadBufferSet leads{};
  leads[kLeadI] = FlatLead(2000);
  leads[kLeadII] = FlatLead();
  const int s = 200;
  Fill(leads[kLeadI], s, s + 1, 2100);
  leads[kLeadI][s + 2] = 1900;
  // Vantrel32: (2000 + 2100) / 2 = 2050; Vantrel32N: 12200 / 6 = 2033
  EXPECT_EQ(AxisAmplitude(leads, 1, s, s + 10, Build::Vantrel32), 150);
  EXPECT_EQ(AxisAmplitude(leads, 1, s, s + 10, Build::Vantrel16), 150);
  EXPECT_EQ(AxisAmplitude(leads, 1, s, s + 10, Build::Vantrel32N), 133);
  // kind 6 is the same in both builds
  EXPECT_EQ(AxisAmplitude(leads, 6, s, s + 10, Build::Vantrel32N),
            AxisAmplitude(leads, 6, s, s + 10, Build::Vantrel32));

  AppState state(Build::Vantrel32N);
  state.LeadBuffers = leads;
  EXPECT_DOUBLE_EQ(FrontalAxis(state, s, s + 10), FrontalAxis(leads, s, s + 10, Build::Vantrel32N));
}

// V1 and V2 for the double-peak test; P wave 100..160.
struct DoublePeakCase {
  const char* name;
  std::vector<int> v1Peaks;  // single samples 40 counts above the baseline
  std::vector<int> v2Peaks;
  int expected;
};

TEST(MeasurementsTest, DoublePeakV1V2) {
  const RefPointSet points{100, 160, 200, 230, 300, 360};
  const std::array<int32_t, 7> stored{100, 160, 200, 230, 300, 360, 1};
  const DoublePeakCase cases[] = {
      {"flat V1 and V2", {}, {}, 0},
      {"two peaks in V1", {115, 145}, {}, 1},
      {"V1 peaks too close", {115, 122}, {115, 122}, 0},
      {"two equal peaks in V2: the second must be higher", {}, {110, 140}, 0},
      // The V2 searches keep what the V1 searches left; an unset second
      // level (0, the top of the screen) passes the V2 test. A single V1 peak
      // with a flat V2 therefore counts as double. Kept: RR in existing
      // protocol files was tuned on this behaviour.
      {"single V1 peak, flat V2", {115}, {}, 1},
      {"single V2 peak, flat V1", {}, {115}, 1},
  };
  for (const DoublePeakCase& c : cases) {
    LeadBufferSet leads{};
    leads[kLeadV1] = FlatLead();
    leads[kLeadV2] = FlatLead();
    for (int i : c.v1Peaks) leads[kLeadV1][i] = kBase - 40;
    for (int i : c.v2Peaks) leads[kLeadV2][i] = kBase - 40;
    EXPECT_EQ(DoublePeakV1V2(leads, points, stored), c.expected) << c.name;
  }
}

TEST(MeasurementsTest, DoublePeakInV2NeedsASecondPeakHigherThanTheFirst) {
  const RefPointSet points{100, 160, 200, 230, 300, 360};
  std::array<int32_t, 7> stored{100, 160, 200, 230, 300, 360, 1};
  LeadBufferSet leads{};
  leads[kLeadV1] = FlatLead();
  leads[kLeadV2] = FlatLead();
  leads[kLeadV2][110] = kBase - 20;
  leads[kLeadV2][140] = kBase - 30;  // found by the fourth search, higher: double
  EXPECT_EQ(DoublePeakV1V2(leads, points, stored), 1);
  leads[kLeadV2][140] = kBase - 18;  // lower than the first: not double
  EXPECT_EQ(DoublePeakV1V2(leads, points, stored), 0);
  // The fourth search ends at the stored P end, not the working one; when it
  // finds nothing, the unset second level (0) passes.
  stored[kPEnd] = 130;
  EXPECT_EQ(DoublePeakV1V2(leads, points, stored), 1);
}

TEST(MeasurementsTest, MeasureLeadsPutsEachLeadInItsColumn) {
  AppState state;
  for (int lead = 0; lead < kLeadCount; ++lead) {
    state.LeadBuffers[lead] = FlatLead();
    if (lead < kMeasuredLeads) state.LeadBuffers[lead][211] = static_cast<uint16_t>(kBase - 18 * (lead + 1));
  }
  state.LeadBuffers[kLeadV1] = SyntheticBeat();
  state.CurrentRefPoints = kBeatPoints;
  FillLeadMeasurements(state);
  for (int lead = 0; lead < kMeasuredLeads; ++lead) {
    if (lead == kLeadV1) continue;
    EXPECT_EQ(state.LeadMeasurements[kRowR][lead], 10 * (lead + 1)) << lead;
  }
  const auto& m = state.LeadMeasurements;
  EXPECT_EQ(m[kRowPPositive][kLeadV1], 20);
  EXPECT_EQ(m[kRowPNegative][kLeadV1], 0);
  EXPECT_EQ(m[kRowQ][kLeadV1], 11);
  EXPECT_EQ(m[kRowR][kLeadV1], 200);
  EXPECT_EQ(m[kRowS][kLeadV1], 50);
  EXPECT_EQ(m[kRowSt60][kLeadV1], 10);
  EXPECT_EQ(m[kRowTPositive][kLeadV1], 0);
  EXPECT_EQ(m[kRowTNegative][kLeadV1], -30);
}

// Reference points that reach outside the lead read its nearest end sample.
TEST(MeasurementsTest, ReadsAreClampedIntoTheLead) {
  LeadSamples x = FlatLead();
  x[0] = kBase + 180;
  x[3000] = kBase + 360;
  // T end at the last sample: the five baseline samples past it read x[3000].
  const RefPointSet late{100, 130, 2900, 2990, 2980, 3000};
  // base = (6 * 2048 + 2048 + 5 * 2408) / 12 = 2198; level 2048: +150 -> 83
  EXPECT_EQ(TPositiveAmplitude(x, late), 83);
  // ST80 of QRS end 2990 reads 3011..3016 -> x[3000]
  // base = (6 * 2048 + 6 * 2408) / 2 = 13368; level = 6 * 2408 = 14448
  EXPECT_EQ(StLevel(x, late, 4), (13368 - 14448) * 10 / 108);
  // QRS onset of 1 reads x[-4] .. x[0] -> five times x[0]
  const RefPointSet early{1, 1, 1, 30, 60, 90};
  // base = (5 * 2228 + 2048 + 6 * 2048) / 2 = 12738; level 6 * 2048 = 12288
  EXPECT_EQ(StLevel(x, early, 3), (12738 - 12288) * 10 / 108);
}

TEST(MeasurementsTest, AnyReferencePointsGiveDefinedResults) {
  const LeadSamples beat = SyntheticBeat();
  LeadBufferSet leads{};
  for (auto& lead : leads) lead = beat;
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  const RefPointSet sets[] = {
      {1, 1, 1, 1, 1, 1},                 // nothing set
      {0, 0, 0, 0, 0, 0},
      {2995, 3000, 2996, 3000, 2997, 3000},
      {3000, 2990, 3000, 2990, 3000, 2990},
      {kMin, kMax, kMin, kMax, kMin, kMax},
      {kMax, kMin, kMax, kMin, kMax, kMin},
      {-50, 5000, -50, 5000, -50, 5000},
  };
  for (const RefPointSet& p : sets) {
    const LeadMeasurementTable table = MeasureLeads(leads, p);
    for (const auto& row : table) {
      for (int value : row) EXPECT_LT(std::abs(value), 65536 * 10 / 18 + 1);
    }
    const std::array<int32_t, 7> stored{p[0], p[1], p[2], p[3], p[4], p[5], 1};
    const int rr = DoublePeakV1V2(leads, p, stored);
    EXPECT_TRUE(rr == 0 || rr == 1);
    for (int a = 0; a < 6; a += 2) {
      const double axis = FrontalAxis(leads, p[a], p[a + 1]);
      EXPECT_LE(std::abs(axis), 57 * std::acos(-1.0) + 1e-9);
    }
  }
  // Unset points: no P wave is measured.
  const LeadMeasurementTable unset = MeasureLeads(leads, RefPointSet{1, 1, 1, 1, 1, 1});
  for (int lead = 0; lead < kMeasuredLeads; ++lead) {
    EXPECT_EQ(unset[kRowPPositive][lead], 0);
    EXPECT_EQ(unset[kRowPNegative][lead], 0);
  }
}

// Record 0 of a real recording, loaded by the program's reader. Reference points are not stored in this file, so they are set
// around the first clear R peak of lead II.
TEST(MeasurementsTest, RealRecordingGivesPlausibleValues) {
  auto state = std::make_unique<AppState>();
  ASSERT_TRUE(testing::LoadTestRecording(*state, "ptb-s0010.ecg"));
  const LeadBufferSet& leads = state->LeadBuffers;

  // Unset reference points (all 1): every routine still answers.
  FillLeadMeasurements(*state);
  EXPECT_EQ(state->LeadMeasurements[kRowPPositive][kLeadII], 0);
  (void)DoublePeakV1V2(*state);

  int peak = 300;
  for (int i = 300; i < 1500; ++i) {
    if (leads[kLeadII][i] < leads[kLeadII][peak]) peak = i;
  }
  state->CurrentRefPoints = {peak - 60, peak - 30, peak - 15, peak + 20, peak + 45, peak + 110};
  FillLeadMeasurements(*state);
  const auto& m = state->LeadMeasurements;
  EXPECT_GT(m[kRowR][kLeadII], 2);     // a visible R wave in lead II
  EXPECT_LT(m[kRowR][kLeadII], 400);   // below 4 cm
  for (int row = 0; row < kMeasurementRows; ++row) {
    for (int lead = 0; lead < kMeasuredLeads; ++lead) {
      EXPECT_LT(std::abs(m[row][lead]), 500) << row << " " << lead;
    }
  }
  for (int lead = 0; lead < kMeasuredLeads; ++lead) {
    EXPECT_GE(m[kRowPPositive][lead], 0);
    EXPECT_LE(m[kRowPNegative][lead], 0);
    EXPECT_GE(m[kRowQ][lead], 0);
    EXPECT_GE(m[kRowTPositive][lead], 0);
    EXPECT_LE(m[kRowTNegative][lead], 0);
  }
  const double qrsAxis = FrontalAxis(*state, peak - 15, peak + 20);
  EXPECT_LE(std::abs(qrsAxis), 180.0);
}

}  // namespace
}  // namespace vantrel
