#pragma once
// Averaging beats of one record around their R peaks: which detected beats an
// average takes, the 32-bit sum and mean of a lead over them, and the part of
// the average drawn at a heart rate. The exercise averages of the recording
// window and the averaged-ECG page both use it.

#include <array>
#include <cstdint>

#include "core/app_state.h"
#include "core/signal_helpers.h"

namespace vantrel {

// Of an R-peak list the first 31 entries are looked at and at most 17 beats
// taken; cell 60 of an average is the R peak.
inline constexpr int kRPeakEntriesAveraged = 31;
inline constexpr int kMaxAveragedBeats = 17;
inline constexpr int kBeatSamplesBeforeR = 60;

// The R peaks an average takes, in list order.
struct AveragedBeats {
  std::array<int, kMaxAveragedBeats> rPeaks{};
  int count = 0;
};

// Of the first 31 entries of `rPeaks`, those that are not 1 (no beat) and lie
// strictly between 80 and rLimit; at most 17.
AveragedBeats SelectAveragedBeats(const RPeakList& rPeaks, int rLimit);

// Cell j (0 .. cells − 1) of `out` becomes the sum of sampleAt(r − 60 + j)
// over the beats, in 32 bits, divided by their number (1 when there are
// none), truncating; cells from `cells` on become 0. sampleAt(n) gives sample
// n of the lead as a 32-bit value; rLimit and cells keep n inside the lead.
template <class SampleAt>
void AverageBeat(const AveragedBeats& beats, int cells, SampleAt sampleAt, BeatSamples& out) {
  std::array<int32_t, kBeatSamples> sums{};
  for (int b = 0; b < beats.count; ++b) {
    const int first = beats.rPeaks[b] - kBeatSamplesBeforeR;
    for (int j = 0; j < cells; ++j) sums[j] += sampleAt(first + j);
  }
  const int divisor = beats.count == 0 ? 1 : beats.count;
  for (int j = 0; j < kBeatSamples; ++j) out[j] = static_cast<uint16_t>(sums[j] / divisor);
}

// Samples around R drawn of an average: R − before + 5 .. R + after.
struct AveragingWindow {
  int before;
  int after;
  bool operator==(const AveragingWindow&) const = default;
};
// By heart rate: up to 100 (60, 120), 101..125 (50, 100), 126..150 (45, 94),
// above 150 (40, 88).
AveragingWindow AveragingWindowFor(int heartRate);

}  // namespace vantrel
