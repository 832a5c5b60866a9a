// Which beats an average takes and how it sums them.

#include <gtest/gtest.h>

#include "core/beat_averaging.h"

namespace vantrel {
namespace {

RPeakList NoBeats() {
  RPeakList peaks;
  peaks.fill(1);
  return peaks;
}

TEST(BeatAveraging, TakesTheFirstSeventeenBeatsStrictlyInsideTheLimitsAmongTheFirst31Entries) {
  RPeakList peaks = NoBeats();
  peaks[0] = 80;    // on the lower limit: left out
  peaks[1] = 81;
  peaks[2] = 2749;
  peaks[3] = 2750;  // on the upper limit: left out
  peaks[4] = 1;     // no beat
  for (int i = 5; i < 31; ++i) peaks[i] = 100 + 50 * i;
  peaks[31] = 500;  // past the entries looked at
  const AveragedBeatList beats = BeatsToAverage(peaks, 2750);
  ASSERT_EQ(beats.count, 17);
  EXPECT_EQ(beats.rPeaks[0], 81);
  EXPECT_EQ(beats.rPeaks[1], 2749);
  EXPECT_EQ(beats.rPeaks[2], 350);
  EXPECT_EQ(beats.rPeaks[16], 100 + 50 * 19);
  EXPECT_EQ(BeatsToAverage(NoBeats(), 2750).count, 0);
}

TEST(BeatAveraging, SumsInThirtyTwoBitsAndDividesByOneWithoutBeats) {
  RPeakList peaks = NoBeats();
  for (int i = 0; i < 17; ++i) peaks[i] = 100 + 150 * i;
  const AveragedBeatList beats = BeatsToAverage(peaks, 2750);
  // Seventeen beats of 4000 sum to 68000, beyond 16 bits.
  BeatSamples out = AverageBeatSamples([](int) { return 4000; }, beats.Peaks(), 301);
  EXPECT_EQ(out[0], 4000);
  EXPECT_EQ(out[300], 4000);
  out = AverageBeatSamples([](int n) { return n % 2 == 0 ? 4001 : 4000; }, beats.Peaks(), 181);
  EXPECT_EQ(out[0], 4001);  // r − 60 is even for every beat
  EXPECT_EQ(out[181], 0);   // past the cells summed
  out = AverageBeatSamples([](int) { return 7; }, BeatsToAverage(NoBeats(), 2750).Peaks(), 301);
  EXPECT_EQ(out[100], 0);
}

}  // namespace
}  // namespace vantrel
