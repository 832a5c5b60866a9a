/*
 * Checks the synthetic ECG generator against its own ground truth, comparing beat positions, wave
 * boundaries and extremes sample by sample with the raw channel values. Raw values centre on 2048,
 * and a higher voltage is a lower number, so an upward R with the default amplitude reads 2048 -
 * 216. Further tests cover lead factors and ST offset, explicit irregular R peaks, rejected
 * parameters, seeded noise and a flat line.
 */
#include "tests/support/synthetic_ecg.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace vantrel::fixtures {
namespace {

// The sample index of the first minimum (highest voltage) and maximum raw
// value in [from, to].
int ArgMin(const ChannelSamples& x, int from, int to) {
  // The comparison is strict, so on a tie the earliest index is kept.
  int best = from;
  for (int i = from; i <= to; ++i) if (x[i] < x[best]) best = i;
  return best;
}
int ArgMax(const ChannelSamples& x, int from, int to) {
  int best = from;
  for (int i = from; i <= to; ++i) if (x[i] > x[best]) best = i;
  return best;
}

TEST(SyntheticEcg, RegularRhythmHasItsBeatsWhereTheGroundTruthSays) {
  const SyntheticEcg ecg = GenerateSyntheticEcg();  // 60 bpm from sample 100
  // At 60 bpm the R-R interval is 300 samples, so ten beats from 100 to 2800 fit in the
  // 3000-sample record.
  EXPECT_EQ(ecg.RPeaks(), (std::vector<int>{100, 400, 700, 1000, 1300, 1600, 1900, 2200, 2500, 2800}));
  for (const SyntheticBeat& b : ecg.beats) {
    ASSERT_TRUE(b.complete);
    // Offsets from R are 60 before for P onset, 15 on either side for the QRS and 105 after for T
    // end, so a complete beat spans 165 samples.
    EXPECT_EQ(b.pOnset, b.rPeak - 60);
    EXPECT_EQ(b.qrsOnset, b.rPeak - 15);
    EXPECT_EQ(b.qrsEnd, b.rPeak + 15);
    EXPECT_EQ(b.tEnd, b.rPeak + 105);
    for (int c = 0; c < kMeasuredChannels; ++c) {
      const ChannelSamples& x = ecg.channels[c];
      // Each wave's extreme is the unique extreme of its interval, exact.
      EXPECT_EQ(ArgMin(x, b.qrsOnset, b.qrsEnd), b.rPeak);
      // The default amplitudes in raw units: R is 216 below baseline, Q 18 and S 54 above it, P 27
      // and T 54 below it.
      EXPECT_EQ(x[b.rPeak], 2048 - 216);
      EXPECT_LT(x[b.rPeak], x[b.rPeak - 1]);
      EXPECT_LT(x[b.rPeak], x[b.rPeak + 1]);
      // Troughs are downward in voltage, so they are the raw maxima and ArgMax finds them.
      EXPECT_EQ(ArgMax(x, b.qrsOnset, b.rPeak), b.qTrough);
      EXPECT_EQ(x[b.qTrough], 2048 + 18);
      EXPECT_EQ(ArgMax(x, b.rPeak, b.qrsEnd), b.sTrough);
      EXPECT_EQ(x[b.sTrough], 2048 + 54);
      EXPECT_EQ(ArgMin(x, b.pOnset, b.pEnd), b.pPeak);
      EXPECT_EQ(x[b.pPeak], 2048 - 27);
      EXPECT_EQ(ArgMin(x, b.tOnset, b.tEnd), b.tPeak);
      EXPECT_EQ(x[b.tPeak], 2048 - 54);
      // Boundaries: on the baseline at onset and end, off it just inside.
      EXPECT_EQ(x[b.pOnset], 2048);
      EXPECT_NE(x[b.pOnset + 1], 2048);
      EXPECT_NE(x[b.pEnd - 1], 2048);
      EXPECT_EQ(x[b.qrsOnset], 2048);
      EXPECT_NE(x[b.qrsOnset + 1], 2048);
      EXPECT_EQ(x[b.tEnd], 2048);
      EXPECT_NE(x[b.tEnd - 1], 2048);
      EXPECT_EQ(x[b.tEnd + 1], 2048);
    }
  }
  // Sample 0 lies before the first P onset at 100 - 60 = 40, so it is baseline.
  EXPECT_EQ(ecg.channels[kChannelI][0], 2048);
  // The auxiliary channel holds 400 throughout, untouched by the beats.
  for (uint16_t s : ecg.channels[kChannelAux]) ASSERT_EQ(s, 400);
}

TEST(SyntheticEcg, LeadFactorsAndStOffsetGiveExactDeflections) {
  SyntheticEcgParams p;
  // Factors go by channel: as the checks below show, the third applies to V1 and the last to V6.
  p.leadFactors = {1.0, 1.5, -0.5, 1, 1, 1, 1, 0};
  p.amplitudes.st = -18;  // 1 mm depression
  const SyntheticEcg ecg = GenerateSyntheticEcg(p);
  const SyntheticBeat& b = ecg.beats[3];
  // Lead II's factor of 1.5 gives 216 * 1.5 = 324.
  EXPECT_EQ(ecg.RawValue(kChannelII, Wave::R), 2048 - 324);
  EXPECT_EQ(ecg.channels[kChannelII][b.rPeak], 2048 - 324);
  // A negative factor turns the complex over: V1's R is a downward deflection.
  EXPECT_EQ(ecg.RawValue(kChannelV1, Wave::R), 2048 + 108);
  EXPECT_EQ(ecg.channels[kChannelV1][b.rPeak], 2048 + 108);
  EXPECT_EQ(ArgMax(ecg.channels[kChannelV1], b.qrsOnset, b.qrsEnd), b.rPeak);
  // ST level between QRS end and T onset, scaled per lead.
  for (int i = b.qrsEnd; i <= b.tOnset; ++i) {
    EXPECT_EQ(ecg.channels[kChannelI][i], 2048 + 18) << i;
    EXPECT_EQ(ecg.channels[kChannelII][i], 2048 + 27) << i;
  }
  // Factor 0: a flat lead.
  for (uint16_t s : ecg.channels[kChannelV6]) ASSERT_EQ(s, 2048);
}

TEST(SyntheticEcg, ExplicitIrregularRPeaksAndBeatsCutOffAtTheEnds) {
  SyntheticEcgParams p;
  // The R at 30 puts P onset at -30, and the R at 2950 puts T end at 3055, so both end beats are
  // partial. The smallest gap, 180, still exceeds a 165-sample beat.
  p.rPeaks = {30, 400, 620, 1300, 1480, 2950};
  const SyntheticEcg ecg = GenerateSyntheticEcg(p);
  EXPECT_EQ(ecg.RPeaks(), p.rPeaks);
  EXPECT_FALSE(ecg.beats.front().complete);  // P onset before sample 0
  EXPECT_FALSE(ecg.beats.back().complete);   // T end past sample 2999
  EXPECT_TRUE(ecg.beats[2].complete);
  // Partial beats reach the full R amplitude on V2 as well.
  for (int r : p.rPeaks) EXPECT_EQ(ecg.channels[kChannelV2][r], 2048 - 216) << r;
}

TEST(SyntheticEcg, RejectsBeatsThatWouldOverlapOrLeaveTheRecord) {
  SyntheticEcgParams fast;
  fast.heartRate = 200;  // R-R 90 samples, shorter than a 165-sample beat
  EXPECT_THROW(GenerateSyntheticEcg(fast), std::invalid_argument);
  SyntheticEcgParams outside;
  // 3000 is one past the last sample, 2999, and is refused.
  outside.rPeaks = {100, 3000};
  EXPECT_THROW(GenerateSyntheticEcg(outside), std::invalid_argument);
  SyntheticEcgParams unordered;
  unordered.rPeaks = {900, 500};
  // R peaks out of rising order are refused.
  EXPECT_THROW(GenerateSyntheticEcg(unordered), std::invalid_argument);
  SyntheticEcgParams badShape;
  badShape.shape.tPeak = badShape.shape.tEnd;
  EXPECT_THROW(GenerateSyntheticEcg(badShape), std::invalid_argument);
}

TEST(SyntheticEcg, NoiseIsSeededAndBoundedAndFlatLineHasNoBeats) {
  SyntheticEcgParams p;
  p.noiseAmplitude = 3;
  p.noiseSeed = 42;
  // The same seed gives identical channels and another seed gives different ones, so noise is
  // reproducible from the seed alone.
  const SyntheticEcg a = GenerateSyntheticEcg(p);
  const SyntheticEcg b = GenerateSyntheticEcg(p);
  EXPECT_EQ(a.channels, b.channels);
  p.noiseSeed = 43;
  EXPECT_NE(GenerateSyntheticEcg(p).channels, a.channels);
  const SyntheticEcg clean = GenerateSyntheticEcg();
  bool anyNoise = false;
  for (int c = 0; c < kMeasuredChannels; ++c) {
    for (int i = 0; i < kRecordSamples; ++i) {
      const int d = int(a.channels[c][i]) - int(clean.channels[c][i]);
      // Each sample differs from the clean signal by at most the amplitude, 3, and at least one
      // sample differs.
      ASSERT_LE(std::abs(d), 3);
      anyNoise = anyNoise || d != 0;
    }
  }
  EXPECT_TRUE(anyNoise);
  // Noise leaves the auxiliary channel as it is.
  EXPECT_EQ(a.channels[kChannelAux], clean.channels[kChannelAux]);

  SyntheticEcgParams flat;
  flat.flatLine = true;
  flat.baseline = 2000;
  // A flat line has no beats, and every measured channel sits at the given baseline, 2000 here,
  // instead of 2048.
  const SyntheticEcg f = GenerateSyntheticEcg(flat);
  EXPECT_TRUE(f.beats.empty());
  for (int c = 0; c < kMeasuredChannels; ++c) {
    for (uint16_t s : f.channels[c]) ASSERT_EQ(s, 2000);
  }
}

}  // namespace
}  // namespace vantrel::fixtures
