#include "core/signal_helpers.h"
#include "tests/support/test_data.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "tests/core/synthetic_record.h"

namespace vantrel {
namespace {

using testing::MakeRecord;
using testing::RegularBeats;

// ---------------------------------------------------------------------------
// FilterLead

LeadSamples Repeating(std::initializer_list<int> pattern) {
  LeadSamples x{};
  std::vector<int> p(pattern);
  for (int i = 0; i < kLeadSamples; ++i) x[i] = static_cast<uint16_t>(p[i % p.size()]);
  return x;
}

LeadSamples Constant(int v) {
  LeadSamples x{};
  x.fill(static_cast<uint16_t>(v));
  return x;
}

void ExpectSamples(const LeadSamples& x, int from, int to, int value) {
  for (int i = from; i <= to; ++i) {
    ASSERT_EQ(x[i], value) << "sample " << i;
  }
}

TEST(FilterLead, ConstantLeadBecomesZeroWhateverTheFilter) {
  for (int filter : {0, 1, 2, 7}) {
    LeadSamples x = Constant(2048);
    FilterLead(x, 1, filter);
    ExpectSamples(x, 0, 3000, 0);
  }
}

TEST(FilterLead, MainsMeanIsAForwardMeanOfSixOrFiveSamples) {
  // Six-point mean: one full period of a six-sample pattern averages out.
  LeadSamples six = Repeating({2000, 2100, 2200, 2300, 2200, 2100});
  FilterLead(six, 1, 1);
  ExpectSamples(six, 0, 3000, 150);

  // Five-point mean on a five-sample pattern: (0+100+200+300+400) div 5.
  LeadSamples five = Repeating({2000, 2100, 2200, 2300, 2400});
  FilterLead(five, 1, 2);
  ExpectSamples(five, 0, 3000, 200);

  // Filter 0 (and any unknown value) only removes the minimum.
  for (int filter : {0, 3, -1}) {
    LeadSamples none = Repeating({2000, 2100, 2200, 2300, 2400});
    FilterLead(none, 1, filter);
    for (int i = 0; i <= 2993; ++i) ASSERT_EQ(none[i], (i % 5) * 100) << i;
    ExpectSamples(none, 2994, 3000, none[2993]);
  }
}

TEST(FilterLead, MeanTruncatesAndUsesTheSamplesAfterEachPoint) {
  // A ramp 1000 + i: minimum removed gives i; the six after k sum to 6k + 21,
  // div 6 is k + 3 (3.5 truncated); five after k give k + 3 exactly.
  struct Case {
    int filter;
    int offset;
  };
  for (Case c : {Case{0, 0}, Case{1, 3}, Case{2, 3}}) {
    LeadSamples x{};
    for (int i = 0; i < kLeadSamples; ++i) x[i] = static_cast<uint16_t>(1000 + i);
    FilterLead(x, 4, c.filter);
    for (int k = 0; k <= 2993; ++k) ASSERT_EQ(x[k], k + c.offset) << "filter " << c.filter << " k " << k;
    // Tail: 2994..3000 repeat sample 2993.
    ExpectSamples(x, 2994, 3000, 2993 + c.offset);
  }
  // Truncation of an uneven sum: 0,0,0,0,0,5 repeating gives 5 div 6 = 0
  // with the six-point mean but 5 div 5 = 1 or 0 with the five-point one.
  LeadSamples x = Repeating({100, 100, 100, 100, 100, 105});
  FilterLead(x, 1, 1);
  ExpectSamples(x, 0, 3000, 0);
}

TEST(FilterLead, MeanMatchesTheWindowSumOnNoisyData) {
  // The mean is computed with a running sum; every window must still give
  // exactly (x[k + 1] + ... + x[k + w]) div w of the unfiltered samples.
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % 4096);
  };
  for (int filter : {1, 2}) {
    const int width = filter == 1 ? 6 : 5;
    LeadSamples x{};
    for (auto& v : x) v = static_cast<uint16_t>(next());
    LeadSamples reference = x;
    FilterLead(x, 30, filter);
    const uint16_t m = *std::min_element(reference.begin(), reference.end());
    for (auto& v : reference) v = static_cast<uint16_t>(v - m);
    for (int k = 0; k <= 2993; ++k) {
      int sum = 0;
      for (int j = 1; j <= width; ++j) sum += reference[k + j];
      ASSERT_EQ(x[k], sum / width) << "filter " << filter << " k " << k;
    }
  }
}

TEST(FilterLead, SpikeClampDependsOnTheCode) {
  struct Case {
    const char* name;
    int code;
    int filter;
    int spikeAt;
    std::vector<std::pair<int, int>> expected;  // sample, value after filtering
  };
  const std::vector<Case> cases = {
      // Any code but 30 replaces the spike with the sample before it.
      {"clamped", 1, 0, 1000, {{999, 0}, {1000, 0}, {1001, 0}}},
      {"clamped, other code", 12, 1, 1000, {{994, 0}, {999, 0}, {1000, 0}}},
      // Code 30 keeps it: it reaches the mean unchanged.
      {"code 30 kept", 30, 0, 1000, {{999, 0}, {1000, 1000}, {1001, 0}}},
      {"code 30 averaged", 30, 1, 1000, {{993, 0}, {994, 166}, {999, 166}, {1000, 0}}},
      {"code 30 five-point", 30, 2, 1000, {{994, 0}, {995, 200}, {999, 200}, {1000, 0}}},
      // The clamp starts at sample 10: a spike at 9 stays (and, being the
      // sample before 10, is what the clamp then copies forward).
      {"before sample 10", 1, 0, 9, {{8, 0}, {9, 1000}}},
      {"at sample 10", 1, 0, 10, {{9, 0}, {10, 0}, {11, 0}}},
      {"last sample", 1, 0, 3000, {{2993, 0}, {3000, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LeadSamples x = Constant(2048);
    x[c.spikeAt] = 2048 + 1000;
    FilterLead(x, c.code, c.filter);
    for (auto [i, v] : c.expected) EXPECT_EQ(x[i], v) << "sample " << i;
  }
}

TEST(FilterLead, ShortJumpsAreFlattenedButRealStepsKept) {
  // A 3-sample pulse of 300 (over 200, and still 300 away six samples later)
  // is flattened sample by sample.
  LeadSamples pulse = Constant(2048);
  for (int i = 1000; i <= 1002; ++i) pulse[i] = 2048 + 300;
  FilterLead(pulse, 2, 0);
  ExpectSamples(pulse, 0, 3000, 0);

  // A step of 300 that persists is a real baseline step and stays.
  LeadSamples step = Constant(2048);
  for (int i = 1000; i <= 3000; ++i) step[i] = 2048 + 300;
  FilterLead(step, 2, 0);
  ExpectSamples(step, 0, 999, 0);
  ExpectSamples(step, 1000, 3000, 300);

  // A jump of 200 exactly is not over the limit.
  LeadSamples small = Constant(2048);
  small[1500] = 2048 + 200;
  FilterLead(small, 2, 0);
  EXPECT_EQ(small[1500], 200);

  // A jump over 500 is clamped even when it persists: the first pass walks up
  // and copies the sample before, so the step never starts.
  LeadSamples big = Constant(2048);
  for (int i = 1000; i <= 3000; ++i) big[i] = 2048 + 600;
  FilterLead(big, 2, 0);
  ExpectSamples(big, 0, 3000, 0);
}

// ---------------------------------------------------------------------------
// FilterBeat

BeatSamples BeatConstant(int v) {
  BeatSamples x{};
  x.fill(static_cast<uint16_t>(v));
  return x;
}

TEST(FilterBeat, SecondBaselineStepLeavesTheInnerMinimumAtOne) {
  // Minimum 850 at sample 5 (outside 11..290), inner minimum 900 at 100.
  BeatSamples x = BeatConstant(1000);
  x[5] = 850;
  x[100] = 900;
  FilterBeat(x, 0);
  EXPECT_EQ(x[5], 0);     // at or below the second minimum less one: stays
  EXPECT_EQ(x[100], 1);   // 50 - 49
  EXPECT_EQ(x[0], 101);   // 150 - 49
  EXPECT_EQ(x[293], 101);
  for (int i = 294; i <= 300; ++i) EXPECT_EQ(x[i], x[293]) << i;

  // Inner minimum already 0: nothing more is subtracted.
  BeatSamples zero = BeatConstant(1000);
  zero[50] = 700;
  FilterBeat(zero, 0);
  EXPECT_EQ(zero[50], 0);
  EXPECT_EQ(zero[0], 300);

  // The inner minimum starts from 60000.
  BeatSamples high = BeatConstant(61000);
  high[0] = 0;
  FilterBeat(high, 0);
  EXPECT_EQ(high[0], 0);
  EXPECT_EQ(high[150], 1001);  // 61000 - 59999
}

TEST(FilterBeat, MinimumIsTakenBeforeTheJumpClamp) {
  // A dip of 900 at 150 is clamped away, but the minimum was taken with it:
  // every sample becomes 900, and the second step brings them to 1.
  BeatSamples x = BeatConstant(1000);
  x[150] = 100;
  FilterBeat(x, 0);
  for (int i = 0; i <= 300; ++i) ASSERT_EQ(x[i], 1) << i;

  // A jump of 800 exactly is kept.
  BeatSamples kept = BeatConstant(1000);
  kept[150] = 200;
  FilterBeat(kept, 0);
  EXPECT_EQ(kept[150], 0);
  EXPECT_EQ(kept[149], 800);
}

TEST(FilterBeat, MainsMeanAndTail) {
  // 0,100,200,300,200,100 repeating plus 1000: six-point mean is 150 after
  // both baseline steps (inner minimum 0).
  BeatSamples six{};
  const int pattern6[] = {0, 100, 200, 300, 200, 100};
  for (int i = 0; i <= 300; ++i) six[i] = static_cast<uint16_t>(1000 + pattern6[i % 6]);
  FilterBeat(six, 1);
  for (int i = 0; i <= 300; ++i) ASSERT_EQ(six[i], 150) << i;

  BeatSamples ramp{};
  for (int i = 0; i <= 300; ++i) ramp[i] = static_cast<uint16_t>(500 + i);
  FilterBeat(ramp, 2);
  // Minimum removed gives i; inner minimum 11 less one: 10 off every sample
  // above 10; mean of the five after k: k + 3 - 10 for k >= 10.
  EXPECT_EQ(ramp[100], 93);
  EXPECT_EQ(ramp[293], 286);
  for (int i = 294; i <= 300; ++i) EXPECT_EQ(ramp[i], 286) << i;
}

// ---------------------------------------------------------------------------
// MinInWindow / MaxInWindow

TEST(WindowExtremes, WindowIsFromPlusTenToToMinusTenInclusive) {
  LeadSamples x = Constant(2048);
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> samples;  // set before the call
    int from, to;
    int min, max;
  };
  const std::vector<Case> cases = {
      {"one sample", {{10, 1000}, {9, 10}, {11, 5000}}, 0, 20, 1000, 1000},
      {"empty", {{10, 1000}}, 0, 19, 60000, 0},
      {"ends included", {{760, 100}, {1490, 4000}}, 750, 1500, 100, 4000},
      {"ends excluded", {{759, 100}, {1491, 4000}}, 750, 1500, 2048, 2048},
      {"beat window", {{1010, 3}, {1240, 4095}}, 1000, 1250, 3, 4095},
      // Windows reaching outside the array are clamped into it.
      {"before the start", {{0, 7}, {40, 9000}}, -50, 50, 7, 9000},
      {"past the end", {{3000, 9}, {2991, 8000}}, 2900, 3200, 9, 8000},
      {"wholly outside", {{3000, 9}}, 5000, 6000, 60000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LeadSamples lead = x;
    for (auto [i, v] : c.samples) lead[i] = static_cast<uint16_t>(v);
    EXPECT_EQ(MinInWindow(lead, c.from, c.to), c.min);
    EXPECT_EQ(MaxInWindow(lead, c.from, c.to), c.max);
  }
  // Works on any array, clamped to its own size.
  const std::vector<uint16_t> shortLead = {5, 6, 7, 8, 9};
  EXPECT_EQ(MinInWindow(shortLead, -8, 100), 7);
  EXPECT_EQ(MaxInWindow(shortLead, -20, 100), 9);
}

// ---------------------------------------------------------------------------
// DetectHeartRate

struct Detection {
  int rate = 0;
  int maxFreq = 300;
};

class DetectHeartRateTest : public ::testing::Test {
 protected:
  Detection Detect(const std::vector<int>& rPositions, BeatDetectionSettings settings = {},
                   int maxFreq = 300) {
    MakeRecord(state.LeadBuffers, rPositions);
    Detection d;
    d.maxFreq = maxFreq;
    d.rate = DetectHeartRate(state, settings, d.maxFreq);
    return d;
  }

  // Distance from an R spike to the detected position (the slope curve's
  // threshold crossing, shifted by the mains mean).
  int Offset(int filter = 1) {
    BeatDetectionSettings s;
    s.Filter = filter;
    Detect({1000}, s);
    return state.RPeaks[0] - 1000;
  }

  void ExpectPeaksAt(const std::vector<int>& rPositions, int offset) {
    ASSERT_EQ(state.RPeakCount, static_cast<int>(rPositions.size()));
    for (int k = 0; k < 61; ++k) {
      if (k < static_cast<int>(rPositions.size())) {
        EXPECT_EQ(state.RPeaks[k], rPositions[k] + offset) << k;
        EXPECT_EQ(state.RPeakMarks[k], rPositions[k] + offset) << k;
      } else {
        EXPECT_EQ(state.RPeaks[k], 1) << k;
        EXPECT_EQ(state.RPeakMarks[k], 0) << k;
      }
    }
  }

  AppState state;
};

TEST_F(DetectHeartRateTest, RegularRhythmsGiveTheirRate) {
  struct Case {
    int bpm;
    int period;
  };
  for (Case c : {Case{40, 450}, Case{60, 300}, Case{120, 150}, Case{200, 90}}) {
    for (int filter : {0, 1, 2}) {
      SCOPED_TRACE(::testing::Message() << c.bpm << " bpm, filter " << filter);
      const int offset = Offset(filter);
      const auto beats = RegularBeats(100, c.period, 2800);
      BeatDetectionSettings s;
      s.Filter = filter;
      const Detection d = Detect(beats, s);
      EXPECT_EQ(d.rate, c.bpm);
      ExpectPeaksAt(beats, offset);
      EXPECT_EQ(d.maxFreq, 300);
      // At 200 the rhythm test's 100-sample step skips every other beat, so
      // the flag is not asserted there.
      if (c.bpm <= 120) {
        EXPECT_EQ(state.IrregularRhythm, 0);
      }
    }
  }
}

TEST_F(DetectHeartRateTest, IrregularRhythmIsFlagged) {
  const std::vector<int> beats = {100, 300, 650, 800, 1250, 1400, 1900, 2050, 2500, 2700};
  const int offset = Offset();
  const Detection d = Detect(beats);
  ExpectPeaksAt(beats, offset);
  EXPECT_EQ(d.rate, 9 * 18000 / (2700 - 100));
  EXPECT_EQ(state.IrregularRhythm, 1);
}

TEST_F(DetectHeartRateTest, TheLastBeatAgainstItselfCountsAsADeviation) {
  // When the rhythm pass finds no further beat it judges the last one against
  // itself, an interval of 0 below the tolerance: one deviation more, so two
  // deviating intervals already flag the record.
  auto premature = RegularBeats(100, 300, 2800);
  for (int& r : premature) {
    if (r == 1000) r = 850;  // one short and one long interval
  }
  struct Case {
    const char* what;
    std::vector<int> beats;
    int irregular;
  };
  const Case cases[] = {
      {"three beats, one short and one long interval", {106, 406, 1006}, 1},
      {"one premature beat at 60 per minute", premature, 1},
      {"regular, 60 per minute", RegularBeats(100, 300, 2800), 0},
      {"regular, 40 per minute", RegularBeats(100, 450, 2800), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Detect(c.beats);
    EXPECT_EQ(state.IrregularRhythm, c.irregular);
  }
}

TEST_F(DetectHeartRateTest, FlatLineHasNoBeats) {
  state.RPeaks.fill(77);
  state.RPeakMarks.fill(77);
  state.RPeakCount = 12;
  state.IrregularRhythm = 1;
  const Detection d = Detect({});
  EXPECT_EQ(d.rate, 10 * 18000 / 2720);  // 66
  EXPECT_EQ(d.maxFreq, 300);
  ExpectPeaksAt({}, 0);
  EXPECT_EQ(state.IrregularRhythm, 0);
}

TEST_F(DetectHeartRateTest, OneBeatNeverGivesAnAbsurdOrNegativeRate) {
  const int offset = Offset();
  struct Case {
    int detectedAt;  // position of the beat on the slope curve
    int rate;
  };
  const Case cases[] = {
      {100, 180000 / 2760},  // 65: before the default span's start, taken from the beat
      {20, 180000 / 2840},   // 63
      {140, 180000 / 2720},  // 66
      {141, 66},             // from here on the default span, as with no beat
      {1500, 66},
      {2859, 66},
      {2860, 66},
      {2861, 66},
      {2950, 66},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.detectedAt);
    const std::vector<int> beat = {c.detectedAt - offset};
    const Detection d = Detect(beat);
    ExpectPeaksAt(beat, offset);
    EXPECT_EQ(d.rate, c.rate);
    EXPECT_EQ(state.IrregularRhythm, 0);
  }
}

TEST_F(DetectHeartRateTest, MaxFreqZeroOrNegativeGetsTheDefault) {
  const auto beats = RegularBeats(100, 300, 2800);
  const int offset = Offset();
  for (int maxFreq : {0, -1, -300, -18000, -100000}) {
    SCOPED_TRACE(maxFreq);
    const Detection d = Detect(beats, {}, maxFreq);
    EXPECT_EQ(d.rate, 60);
    EXPECT_EQ(d.maxFreq, 300);  // set by the first beat, before its step
    ExpectPeaksAt(beats, offset);
  }
  // Without any beat only the rhythm test's default applies.
  for (int maxFreq : {0, -5}) {
    const Detection d = Detect({}, {}, maxFreq);
    EXPECT_EQ(d.rate, 66);
    EXPECT_EQ(d.maxFreq, 260);
  }
}

TEST_F(DetectHeartRateTest, EachProgramHasItsOwnDefaultForAZeroMaxFreq) {
  // Vantrel16 puts 220 in both passes, the others 300 and 260; the value is
  // left in memory.
  struct Case {
    Build build;
    bool beats;
    int maxFreqAfter;
  };
  const Case cases[] = {
      {Build::Vantrel32, true, 300},  {Build::Vantrel32, false, 260}, {Build::Vantrel32N, true, 300},
      {Build::Vantrel16, true, 220},  {Build::Vantrel16, false, 220},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << BuildName(c.build).toStdString() << (c.beats ? " beats" : " no beats"));
    state.build = c.build;
    const Detection d = Detect(c.beats ? RegularBeats(100, 300, 2800) : std::vector<int>{}, {}, 0);
    EXPECT_EQ(d.maxFreq, c.maxFreqAfter);
    EXPECT_EQ(d.rate, c.beats ? 60 : 66);
  }
}

TEST_F(DetectHeartRateTest, FastRhythmsAreCountedUpToMaxFreqInEveryProgram) {
  // After a beat the count resumes 18000 div MAXFREQ samples on in every
  // program: 200 beats per minute (one every 90 samples) read 200 with
  // MAXFREQ 300 or its zero default, not fewer because beats were skipped.
  const auto beats = RegularBeats(100, 90, 2800);
  for (Build build : {Build::Vantrel32, Build::Vantrel16}) {
    for (int maxFreq : {300, 0}) {
      SCOPED_TRACE(::testing::Message() << BuildName(build).toStdString() << ", MAXFREQ " << maxFreq);
      state.build = build;
      const Detection d = Detect(beats, {}, maxFreq);
      EXPECT_EQ(d.rate, 200);
      EXPECT_EQ(state.RPeakCount, int(beats.size()));
    }
  }
  // MAXFREQ 180 counts at most 180: beats of the 200 are skipped.
  state.build = Build::Vantrel16;
  EXPECT_LE(Detect(beats, {}, 180).rate, 180);
}

TEST_F(DetectHeartRateTest, EveryMaxFreqEndsBothPasses) {
  // Steps of 0 (MAXFREQ above 18000 or 30000) still move on; negative
  // settings take the default. The calls return with a rate in range.
  const auto beats = RegularBeats(100, 300, 2800);
  for (Build build : {Build::Vantrel32, Build::Vantrel16}) {
    state.build = build;
    for (int maxFreq : {std::numeric_limits<int>::min(), -1, 0, 1, 59, 18000, 18001, 30000, 30001,
                        std::numeric_limits<int>::max()}) {
      SCOPED_TRACE(::testing::Message() << BuildName(build).toStdString() << ", MAXFREQ " << maxFreq);
      const Detection d = Detect(beats, {}, maxFreq);
      EXPECT_GT(d.maxFreq, 0);
      EXPECT_GT(d.rate, 0);
      EXPECT_LE(d.rate, 6000);
    }
  }
}

TEST_F(DetectHeartRateTest, MoreThanFiftyNineBeatsStayInsideTheLists) {
  // MAXFREQ 1000 gives an 18-sample refractory step: 72 beats of period 40.
  const auto beats = RegularBeats(100, 40, 2940);
  const int offset = Offset();
  const Detection d = Detect(beats, {}, 1000);
  EXPECT_EQ(state.RPeakCount, 59);
  for (int k = 0; k < 59; ++k) EXPECT_EQ(state.RPeaks[k], beats[k] + offset) << k;
  // Entry 59 is overwritten by each later beat; the last one the pass counts
  // is the first at or after 2920.
  EXPECT_GE(state.RPeaks[59], 2920 - 40);
  EXPECT_EQ(state.RPeaks[60], 1);
  EXPECT_EQ(state.RPeakMarks[60], 0);
  EXPECT_GT(d.rate, 400);
}

TEST_F(DetectHeartRateTest, SaturatedSlopeIsIgnored) {
  // Two leads jumping to 40000 for a while make every slope sum across the
  // jump reach 65000, so those entries stay 0 and only the R spikes count.
  const auto beats = RegularBeats(100, 300, 2800);
  MakeRecord(state.LeadBuffers, beats);
  for (int lead : {kLeadV3, kLeadV4}) {
    for (int i = 1500; i < 1540; ++i) state.LeadBuffers[lead][i] = 40000;
  }
  int maxFreq = 300;
  const int rate = DetectHeartRate(state, {}, maxFreq);
  EXPECT_EQ(rate, 60);
  EXPECT_EQ(state.RPeakCount, 10);
}

TEST_F(DetectHeartRateTest, SensitivitySetsTheThreshold) {
  // Small beats between large ones: counted only at a low threshold.
  std::vector<int> large = RegularBeats(100, 600, 2500);
  MakeRecord(state.LeadBuffers, large);
  for (int r : RegularBeats(400, 600, 2800)) {
    for (const auto& [lead, percent] : testing::kLeadScales) {
      for (int k = 0; k < 7; ++k) {
        state.LeadBuffers[lead][r + k - 3] =
            static_cast<uint16_t>(2048 - testing::kRSpike[k] * percent / 300);
      }
    }
  }
  int maxFreq = 300;
  BeatDetectionSettings s;
  EXPECT_EQ(DetectHeartRate(state, s, maxFreq), 30);
  EXPECT_EQ(state.RPeakCount, 5);
  s.FREQSENS = 20;
  const int rate = DetectHeartRate(state, s, maxFreq);
  ASSERT_EQ(state.RPeakCount, 10);
  // The small beats cross the lower threshold a little later than the large
  // ones, so the span is slightly over 2700 samples.
  EXPECT_EQ(rate, 9 * 18000 / (state.RPeaks[9] - state.RPeaks[0]));
  EXPECT_NEAR(rate, 60, 1);
}

// ---------------------------------------------------------------------------
// A real recording

TEST(DetectHeartRateReal, RateOfARealRecordIsPlausible) {
  AppState state;
  ASSERT_TRUE(testing::LoadTestRecording(state, "ptb-s0010.ecg"));
  int maxFreq = 300;
  const int rate = DetectHeartRate(state, {}, maxFreq);
  std::printf("ptb-s0010 record 0: %d beats per minute, %d beats, irregular %d\n", rate,
              state.RPeakCount, state.IrregularRhythm);
  EXPECT_GE(rate, 50);
  EXPECT_LE(rate, 110);
  EXPECT_GE(state.RPeakCount, 8);
  for (int k = 1; k < state.RPeakCount; ++k) EXPECT_GT(state.RPeaks[k], state.RPeaks[k - 1]);
}

}  // namespace
}  // namespace vantrel
