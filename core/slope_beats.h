#pragma once
// The slope-curve beat detector of the parallel-port program: beats of the
// current 10-second buffer found on the summed absolute first differences of
// leads I and II, the heart rate, and the places of the first five beats
// (AverageRPeaks) that the exercise averages, the viewer and the averaged
// print layout of that program read.
//
//   int rate = DetectBeats(state.LeadBuffers, ecgType, state.AverageRPeaks);

#include <array>
#include <cstdint>

#include "core/app_state.h"

namespace vantrel {

// A place of AverageRPeaks where no beat was found.
inline constexpr int32_t kNoAverageRPeak = 99;
// The rate when no beat was counted.
inline constexpr int kNoBeatRate = 72;

// The numbers of one recorder family: generations 1 and 2, or generation 0
// (2250 samples stretched to a 3000-sample buffer, read by the serial window).
struct SlopeBeatLimits {
  int slopeTerms;     // absolute differences per lead in a slope sum
  int lastSlope;      // slope computed at 6..lastSlope
  int thresholdFrom;  // the threshold is half the largest slope in
  int thresholdTo;    //   thresholdFrom..thresholdTo
  int refractory;     // samples skipped after a beat
  int lastCounted;    // the beat count scans 21..lastCounted
  int lastPlaced;     // the five places are searched up to here
};
inline constexpr SlopeBeatLimits kSlopeLimits12{13, 2900, 106, 2800, 66, 2950, 2850};
inline constexpr SlopeBeatLimits kSlopeLimits0{10, 2150, 106, 2050, 56, 2200, 2100};

// The slope curve: s[i] for i = 6..lastSlope is the sum over j of
// |I[i+j] - I[i+j-1]| + |II[i+j] - II[i+j-1]|; positions outside that span
// (the beat count looks up to lastCounted) are 0, so they never exceed the
// threshold, which is never below 0.
using SlopeCurve = std::array<int32_t, 2951>;
void ComputeSlopeCurve(const LeadBufferSet& leads, const SlopeBeatLimits& limits, SlopeCurve& s);

// Beats per minute (beats counted × 6; kNoBeatRate when none) and the first
// five places: the first beat above sample 100, each next one at least one
// refractory span after the one before. A search that finds nothing leaves 99,
// and the search after it starts from 99 + refractory, so it may find the
// first beat again. ecgType 1 and up use kSlopeLimits12, 0 kSlopeLimits0; a
// negative ecgType finds nothing.
int DetectBeats(const LeadBufferSet& leads, int ecgType, std::array<int32_t, 5>& averageRPeaks);

// The beats of the first `places` places of AverageRPeaks that are averaged:
// each place that holds a beat (not 99), once (a search that found nothing
// may have found the first beat again).
struct SlopeBeatList {
  std::array<int32_t, 5> rPeaks{};
  int count = 0;
};
SlopeBeatList SlopeBeatsToAverage(const std::array<int32_t, 5>& averageRPeaks, int places = 5);

}  // namespace vantrel
