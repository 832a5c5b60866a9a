/*
 * Prepares the two traces the long-recording layouts draw from the loaded record. One is a
 * condensed strip: a lead that is filtered, has its jumps flattened and has its minimum found. The
 * other is an averaged beat built from the peaks RPeaks holds.
 */
#include "output/long_record_traces.h"
#include "core/settings.h"

#include <algorithm>
#include <cstdlib>

namespace vantrel {
namespace {

constexpr int kCondensedChannelCode = 1;
constexpr int kCondensedJump = 400;
constexpr int kCondensedMinimumCap = 8000;

}  // namespace

CondensedStrip PrepareCondensedStrip(const LeadSamples& lead, int filter) {
  CondensedStrip strip;
  LeadSamples& x = strip.samples;
  x = lead;
  FilterLead(x, kCondensedChannelCode, filter);
  for (int i = 2; i < kLeadSamples; ++i) {
    // Each sample is compared with the one two places back and replaced in place by the one just
    // before, so a replaced value feeds the comparisons that follow.
    if (std::abs(int(x[i]) - int(x[i - 2])) > kCondensedJump) x[i] = x[i - 1];
  }
  strip.minimum = kCondensedMinimumCap;
  // The scan starts at sample 1, so sample 0 never lowers the minimum; the 8000 starting value
  // caps the result.
  for (int i = 1; i < kLeadSamples; ++i) strip.minimum = std::min(strip.minimum, int(x[i]));
  return strip;
}

LongRecordBeat AverageLongRecordBeat(AppState& state, int lead) {
  // Detection renews state.RPeaks before the averaging reads it, which is why this version needs a
  // non-const state.
  const int heartRate = DetectStateHeartRate(state);
  return AverageLongRecordBeatOf(state, lead, heartRate);
}

LongRecordBeat AverageLongRecordBeatOf(const AppState& state, int lead, int heartRate) {
  LongRecordBeat beat;
  beat.window = LongRecordAveragingWindowFor(heartRate);
  // The lead is clamped to 0..11, so an out-of-range lead reads the nearest buffer instead of
  // reading past the array.
  const LeadSamples& x = state.LeadBuffers[static_cast<size_t>(std::clamp(lead, 0, 11))];
  // R < 2750 keeps R + 240 inside the lead.
  beat.cells = AverageBeatSamples([&](int n) { return x[n]; }, BeatsToAverage(state.RPeaks, kLongRecordRLimit).Peaks(),
                                  kBeatSamples);
  FilterBeat(beat.cells, state.settings.Filter);
  return beat;
}

}  // namespace vantrel
