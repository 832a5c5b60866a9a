/*
 * Chooses which detected R peaks are averaged and how many samples around R an averaged beat spans
 * at a given heart rate, and runs the beat detector with the state's own settings.
 */
#include "core/beat_averaging.h"
#include "core/settings.h"

namespace vantrel {

AveragedBeatList BeatsToAverage(const RPeakList& rPeaks, int rLimit) {
  AveragedBeatList list;
  for (int i = 0; i < kRPeakEntriesAveraged && list.count < kMaxAveragedBeats; ++i) {
    const int r = rPeaks[i];
    // A value of 1 marks an unfilled entry; R must exceed 80 and stay below rLimit, so an R of
    // exactly 80 or exactly rLimit is dropped.
    if (r == 1 || r <= 80 || r >= rLimit) continue;
    list.rPeaks[list.count++] = r;
  }
  return list;
}

AveragingWindow AveragingWindowFor(int heartRate) {
  if (heartRate <= 100) return {60, 120};
  if (heartRate <= 125) return {50, 100};
  if (heartRate <= 150) return {45, 94};
  return {40, 88};
}

AveragingWindow LongRecordAveragingWindowFor(int heartRate) {
  if (heartRate <= 100) return {60, 120};
  if (heartRate <= 125) return {50, 100};
  if (heartRate <= 150) return {46, 94};
  return {42, 88};
}

int DetectStateHeartRate(AppState& state) {
  const Settings& s = state.settings;
  return DetectHeartRate(state, BeatDetectionSettings{s.Filter, s.FREQSENS, s.ARSENS}, state.settings.MAXFREQ);
}

}  // namespace vantrel
