#include "core/beat_averaging.h"

namespace vantrel {

AveragedBeats SelectAveragedBeats(const RPeakList& rPeaks, int rLimit) {
  AveragedBeats beats;
  for (int i = 0; i < kRPeakEntriesAveraged && beats.count < kMaxAveragedBeats; ++i) {
    const int r = rPeaks[i];
    if (r == 1 || r <= 80 || r >= rLimit) continue;
    beats.rPeaks[beats.count++] = r;
  }
  return beats;
}

AveragingWindow AveragingWindowFor(int heartRate) {
  if (heartRate <= 100) return {60, 120};
  if (heartRate <= 125) return {50, 100};
  if (heartRate <= 150) return {45, 94};
  return {40, 88};
}

}  // namespace vantrel
