#include "core/slope_beats.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace vantrel {

void ComputeSlopeCurve(const LeadBufferSet& leads, const SlopeBeatLimits& limits, SlopeCurve& s) {
  // Zeroing first keeps the entries past lastSlope at 0, since the count reads them up to
  // lastCounted.
  s.fill(0);
  const LeadSamples& one = leads[kLeadI];
  const LeadSamples& two = leads[kLeadII];
  for (int i = 6; i <= limits.lastSlope; ++i) {
    int32_t sum = 0;
    for (int j = 0; j < limits.slopeTerms; ++j) {
      sum += std::abs(int32_t(one[i + j]) - int32_t(one[i + j - 1]));
      sum += std::abs(int32_t(two[i + j]) - int32_t(two[i + j - 1]));
    }
    s[i] = sum;
  }
}

int DetectBeats(const LeadBufferSet& leads, int ecgType, std::array<int32_t, 5>& averageRPeaks) {
  averageRPeaks.fill(kNoAverageRPeak);
  if (ecgType < 0) return kNoBeatRate;
  const SlopeBeatLimits& limits = ecgType == 0 ? kSlopeLimits0 : kSlopeLimits12;
  SlopeCurve s;
  ComputeSlopeCurve(leads, limits, s);

  int32_t largest = 0;
  for (int i = limits.thresholdFrom; i <= limits.thresholdTo; ++i) largest = std::max(largest, s[i]);
  const int32_t threshold = largest / 2;

  int beats = 0;
  for (int i = 21; i <= limits.lastCounted;) {
    if (s[i] > threshold) {
      ++beats;
      i += limits.refractory;
    } else {
      ++i;
    }
  }

  auto firstAbove = [&](int from) -> int32_t {
    for (int i = from; i <= limits.lastPlaced; ++i)
      if (s[i] > threshold) return i;
    return kNoAverageRPeak;
  };
  averageRPeaks[0] = firstAbove(101);
  // Each search starts one refractory span past the place before, so with kSlopeLimits12 a miss
  // (99) makes the next search start at 165.
  for (int k = 1; k < 5; ++k) averageRPeaks[k] = firstAbove(averageRPeaks[k - 1] + limits.refractory);

  // The count covers the 10-second buffer, so times 6 gives beats per minute: 12 beats give 72.
  return beats == 0 ? kNoBeatRate : beats * 6;
}

SlopeBeatList SlopeBeatsToAverage(const std::array<int32_t, 5>& averageRPeaks, int places) {
  SlopeBeatList list;
  for (int place = 0; place < std::min(places, int(averageRPeaks.size())); ++place) {
    const int32_t r = averageRPeaks[size_t(place)];
    if (r == kNoAverageRPeak) continue;
    const auto taken = std::span<const int32_t>(list.rPeaks.data(), size_t(list.count));
    if (std::find(taken.begin(), taken.end(), r) != taken.end()) continue;
    list.rPeaks[size_t(list.count++)] = r;
  }
  return list;
}

}  // namespace vantrel
