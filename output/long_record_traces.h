#pragma once
// What the long-recording layouts (printed and PDF) draw of the record that
// is loaded: the condensed strip of one lead and the averaged beat of one
// lead. Widget-free; the page geometry stays with each layout.

#include "core/app_state.h"
#include "core/beat_averaging.h"
#include "core/signal_helpers.h"

namespace vantrel {

// Beats averaged in a long-recording row lie at 80 < R < 2750.
inline constexpr int kLongRecordRLimit = 2750;

// A condensed strip: the lead through FilterLead (channel code 1, so its
// spike clamp applies), then every jump of more than 400 between samples two
// apart replaced by the sample before (in order, on values already
// replaced); `minimum` is the smallest of samples 1..3000, at most 8000.
struct CondensedStrip {
  LeadSamples samples{};
  int minimum = 0;
};
CondensedStrip PrepareCondensedStrip(const LeadSamples& lead, int filter);

// The averaged beat of lead 0..11 (LeadBuffers order) of the loaded record:
// the beat detector renews RPeaks and gives the heart rate, which chooses
// the drawn window (LongRecordAveragingWindowFor, cells 65 − before to
// after + 60); up to 17 beats of the first 31 RPeaks entries with
// 80 < R < 2750 are summed in 32 bits over R − 60 .. R + 240, the sums
// divided by the number of beats (1 when none: a flat beat at 0), and the
// result goes through FilterBeat.
struct LongRecordBeat {
  BeatSamples cells{};
  AveragingWindow window{60, 120};
};
LongRecordBeat AverageLongRecordBeat(AppState& state, int lead);
// The same without a new detection: the beats RPeaks holds, in the window
// `heartRate` chooses. The printed rows detect once a record for all leads.
LongRecordBeat AverageLongRecordBeatOf(const AppState& state, int lead, int heartRate);

}  // namespace vantrel
