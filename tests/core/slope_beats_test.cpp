// The slope-curve beat detector on synthetic records with known beats.

#include "core/slope_beats.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/ecg_record_format.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel {
namespace {

std::unique_ptr<LeadBufferSet> Buffers(const fixtures::SyntheticEcgParams& params) {
  auto leads = std::make_unique<LeadBufferSet>();
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(params);
  ChannelsToLeadBuffers(ecg.channels, *leads);
  for (LeadSamples& l : *leads) l[3000] = l[2999];
  return leads;
}

// A beat 95 samples long (P onset 30 before R, T end 65 after), so that
// beats 100 samples apart (180 per minute) do not overlap.
fixtures::SyntheticEcgParams Regular(int rate, int firstRPeak) {
  fixtures::SyntheticEcgParams p;
  p.heartRate = rate;
  p.firstRPeak = firstRPeak;
  p.shape = {-30, -24, -18, -12, -6, 6, 12, 25, 45, 65};
  return p;
}

TEST(DetectBeats, CountsTheBeatsOfKnownRates) {
  struct Case {
    int rate;
    int firstRPeak;
    int expected;  // beats counted × 6
  };
  const Case cases[] = {
      {60, 100, 60},    // R at 100, 400, ..., 2800: ten beats
      {120, 40, 120},   // R at 40, 190, ..., 2890: twenty
      // Whole beats end by sample 2999: R at 50, 150, ..., 2850, 29 of them.
      {180, 50, 174},
      {72, 250, 66},    // R every 250 from 250 to 2750: eleven
  };
  for (const Case& c : cases) {
    std::array<int32_t, 5> places{};
    EXPECT_EQ(DetectBeats(*Buffers(Regular(c.rate, c.firstRPeak)), 1, places), c.expected) << c.rate;
    EXPECT_EQ(DetectBeats(*Buffers(Regular(c.rate, c.firstRPeak)), 2, places), c.expected) << c.rate;
  }
}

TEST(DetectBeats, PlacesTheFirstFiveBeatsJustBeforeTheirPeaks) {
  for (const int rate : {60, 120, 180}) {
    const fixtures::SyntheticEcgParams params = Regular(rate, 200);
    const std::vector<int> r = fixtures::GenerateSyntheticEcg(params).RPeaks();
    std::array<int32_t, 5> places{};
    DetectBeats(*Buffers(params), 1, places);
    for (int k = 0; k < 5; ++k) {
      // The slope at i sums the steps into i .. i + 12, so it rises above the
      // threshold within the 13 samples before the steep part of the QRS.
      EXPECT_GE(places[k], r[k] - 7 - 13) << rate << " beat " << k;
      EXPECT_LE(places[k], r[k]) << rate << " beat " << k;
    }
  }
}

TEST(DetectBeats, WithoutBeatsTheRateIs72AndNoPlaceIsSet) {
  fixtures::SyntheticEcgParams flat;
  flat.flatLine = true;
  std::array<int32_t, 5> places{1, 2, 3, 4, 5};
  EXPECT_EQ(DetectBeats(*Buffers(flat), 1, places), 72);
  EXPECT_EQ(places, (std::array<int32_t, 5>{99, 99, 99, 99, 99}));

  // A negative recorder generation finds nothing whatever the signal.
  places = {1, 2, 3, 4, 5};
  EXPECT_EQ(DetectBeats(*Buffers(Regular(60, 100)), -1, places), 72);
  EXPECT_EQ(places, (std::array<int32_t, 5>{99, 99, 99, 99, 99}));
}

TEST(DetectBeats, ASearchThatFindsNothingStartsAgainFromTheEmptyPlace) {
  // One beat at 2797, placed after 2784: the search after it (from there +
  // 66, past 2850) finds nothing, the next starts at 99 + 66 = 165 and finds
  // it again.
  fixtures::SyntheticEcgParams p;
  p.rPeaks = {2797};
  std::array<int32_t, 5> places{};
  EXPECT_EQ(DetectBeats(*Buffers(p), 1, places), 6);
  ASSERT_GT(places[0], 2784);
  EXPECT_LE(places[0], 2797);
  EXPECT_EQ(places[1], 99);
  EXPECT_EQ(places[2], places[0]);
  EXPECT_EQ(places[3], 99);
  EXPECT_EQ(places[4], places[0]);
}

TEST(DetectBeats, ABeatAtOrBefore100IsCountedButNeverTheFirstPlace) {
  fixtures::SyntheticEcgParams p;
  p.rPeaks = {40, 1500};
  std::array<int32_t, 5> places{};
  EXPECT_EQ(DetectBeats(*Buffers(p), 1, places), 12);
  EXPECT_GT(places[0], 1450);
  EXPECT_LE(places[0], 1500);
}

TEST(DetectBeats, NothingPastTheSlopeCurveIsReadOrCounted) {
  // Wild samples after 2912 (the last one a slope sum reads) change nothing:
  // positions 2901..2950 of the count have no slope and never exceed the
  // threshold.
  const fixtures::SyntheticEcgParams params = Regular(60, 100);
  auto clean = Buffers(params);
  auto wild = Buffers(params);
  for (int i = 2913; i <= 3000; ++i) {
    (*wild)[kLeadI][i] = i % 2 ? 0 : 4095;
    (*wild)[kLeadII][i] = i % 2 ? 4095 : 0;
  }
  std::array<int32_t, 5> a{}, b{};
  EXPECT_EQ(DetectBeats(*clean, 1, a), DetectBeats(*wild, 1, b));
  EXPECT_EQ(a, b);

  SlopeCurve s;
  ComputeSlopeCurve(*wild, kSlopeLimits12, s);
  for (int i = 2901; i <= 2950; ++i) EXPECT_EQ(s[i], 0) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s[i], 0) << i;
}

TEST(DetectBeats, GenerationZeroUsesItsShorterSpan) {
  // Ten beats from 100 to 2800: the count scans to 2200 on a slope computed
  // to 2150 (reading to 2159), so the beats up to 1900 count: seven. Places
  // are 56 apart at least.
  std::array<int32_t, 5> places{};
  EXPECT_EQ(DetectBeats(*Buffers(Regular(60, 100)), 0, places), 42);
  EXPECT_GT(places[0], 100);
  for (int k = 1; k < 5; ++k) EXPECT_GE(places[k], places[k - 1] + 56);

  // Ten differences per lead: a single step of 100 in lead I shows in the ten
  // slope positions whose window holds it.
  auto leads = std::make_unique<LeadBufferSet>();
  for (int i = 1000; i <= 3000; ++i) (*leads)[kLeadI][i] = 100;
  SlopeCurve s;
  ComputeSlopeCurve(*leads, kSlopeLimits0, s);
  EXPECT_EQ(s[990], 0);
  EXPECT_EQ(s[991], 100);
  EXPECT_EQ(s[1000], 100);
  EXPECT_EQ(s[1001], 0);
}

TEST(SlopeBeatsToAverage, EmptyPlacesAndRepeatedBeatsAreNotAveraged) {
  struct Case {
    std::array<int32_t, 5> places;
    int looked;  // the first places looked at
    std::vector<int32_t> averaged;
  };
  const Case cases[] = {
      {{300, 600, 900, 1200, 1500}, 5, {300, 600, 900, 1200, 1500}},
      {{2820, 99, 2820, 99, 2820}, 5, {2820}},
      {{99, 99, 99, 99, 99}, 5, {}},
      {{400, 99, 400, 800, 99}, 5, {400, 800}},
      {{300, 600, 900, 1200, 1500}, 4, {300, 600, 900, 1200}},  // the printed average's four
      {{400, 99, 400, 99, 800}, 4, {400}},
  };
  for (const Case& c : cases) {
    const SlopeBeatList list = SlopeBeatsToAverage(c.places, c.looked);
    EXPECT_EQ(std::vector<int32_t>(list.rPeaks.begin(), list.rPeaks.begin() + list.count), c.averaged);
  }
}

}  // namespace
}  // namespace vantrel
