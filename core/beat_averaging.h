#pragma once
// Beat averaging shared by the exercise monitor and the viewer's averaged
// beats: which detected beats are averaged, the 32-bit sums, and the span of
// the averaged beat drawn for a heart rate. Sample 60 of an average lies on
// the R peak.
//
// The sums are 32-bit on purpose: seventeen beats of leads that sit near
// 4096 (III, aVR) do not fit 16 bits.

#include <array>
#include <cstdint>
#include <span>

#include "core/app_state.h"
#include "core/signal_helpers.h"

namespace vantrel {

// The first 31 entries of the R-peak list are looked at, at most 17 beats taken.
inline constexpr int kRPeakEntriesAveraged = 31;
inline constexpr int kMaxAveragedBeats = 17;
inline constexpr int kBeatSamplesBeforeR = 60;

// R peaks of a beat list that are averaged: in list order among the first 31
// entries, those not 1 with 80 < R < rLimit, at most 17.
struct AveragedBeatList {
  std::array<int, kMaxAveragedBeats> rPeaks{};
  int count = 0;
  std::span<const int> Peaks() const { return std::span<const int>(rPeaks.data(), size_t(count)); }
};
AveragedBeatList BeatsToAverage(const RPeakList& rPeaks, int rLimit);

// Sample j (0..summed − 1) of the average is the mean of sampleAt(R − 60 + j)
// over the beats (divided by 1 when there are none); samples from `summed`
// on are 0. Callers keep R − 60 .. R − 60 + summed − 1 inside the lead.
template <class SampleAt>
BeatSamples AverageBeatSamples(SampleAt sampleAt, std::span<const int> beats, int summed) {
  std::array<int32_t, kBeatSamples> sums{};
  for (const int r : beats) {
    for (int j = 0; j < summed; ++j) sums[j] += int32_t(sampleAt(r - kBeatSamplesBeforeR + j));
  }
  const int32_t divisor = beats.empty() ? 1 : int32_t(beats.size());
  BeatSamples average{};
  for (int j = 0; j < kBeatSamples; ++j) average[j] = static_cast<uint16_t>(sums[j] / divisor);
  return average;
}

// Samples around R drawn of each averaged beat: R - before + 5 .. R + after.
struct AveragingWindow {
  int before;  // d
  int after;   // e
  bool operator==(const AveragingWindow&) const = default;
};
// By heart rate: up to 100 (60, 120), 101..125 (50, 100), 126..150 (45, 94),
// above 150 (40, 88).
AveragingWindow AveragingWindowFor(int heartRate);
// The long-recording layouts' own table (printed and PDF averaged beats of a
// long recording): up to 100 (60, 120), 101..125 (50, 100), 126..150
// (46, 94), above 150 (42, 88).
AveragingWindow LongRecordAveragingWindowFor(int heartRate);

// The beat detector on the state's current buffers with the state's own
// settings (Filter, FREQSENS, ARSENS, MAXFREQ), filling RPeaks of the state.
int DetectStateHeartRate(AppState& state);

}  // namespace vantrel
