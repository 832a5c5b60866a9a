#pragma once
// Exercise monitoring: the lead triples the recording window can show, the
// six-sample smoothing of the shown leads, the beat averaging of the three
// leads after each 10-second record and the heart rate. Pure functions on the
// lead buffers; the drawing is in live_traces.h.

#include <array>
#include <cstdint>

#include <QString>
#include <QStringList>

#include "core/app_state.h"
#include "core/beat_averaging.h"
#include "core/signal_helpers.h"

namespace vantrel {

using AverageBeatSet = std::array<BeatSamples, 3>;

inline constexpr int kTripleItemCount = 8;
// Pseudo lead number of "D3" in the triple table: drawn from the III buffer,
// averaged from II and I.
inline constexpr int kTripleLeadD3 = kLeadIII;

struct LeadTriple {
  const char* text;                  // the item of the choice "Show"
  std::array<int, 3> drawn;          // LeadBuffers indices (item 0 draws all nine instead)
  std::array<int, 3> averaged;       // LeadBuffers indices; kTripleLeadD3 = II - I
  std::array<const char*, 3> names;  // the labels beside the three traces
};

// Items 0..7 of the choice "Show"; any other item number gives item 0.
const LeadTriple& TripleOf(int item);
QStringList TripleChoiceItems();

// The six-sample smoothing of a shown lead, in place: x[n] := (x[n+1] + ...
// + x[n+6]) div 6 for n = a - 36 up to a - 6, each new value taken from the
// six following samples, which this pass has not smoothed yet.
void SmoothTail6(LeadSamples& x, int a);

// Samples summed per average (core/beat_averaging.h): 0..180; 181..300 stay 0.
inline constexpr int kBeatSamplesSummed = 181;
// Beats with R at or past this sample are not averaged.
inline constexpr int kExerciseRLimit = 2800;

// Clears `beats`, sums samples R - 60 .. R + 120 of the triple's three leads
// over the valid beats (R not 1, 80 < R < 2800), divides by the number of
// beats (1 when none) and runs FilterBeat on each average. Returns the number
// of beats summed. The sums are 32-bit: seventeen beats of leads that sit
// near 4096 do not fit 16 bits. D3 (item 1) is averaged as II - I + 4096, the
// lead III of the buffers, so that a beat where II lies below I does not wrap;
// FilterBeat removes the constant again.
int AverageTripleBeats(const LeadBufferSet& leads, const RPeakList& rPeaks, int triple, int filter,
                       AverageBeatSet& beats);

// The recording window's sensitivity buttons: down 9 while above 11, up 8
// while below 91 (60 goes up to 92 and down to 6).
int RecordingFreqSensDown(int freqSens);
int RecordingFreqSensUp(int freqSens);

// The beat detector's rate on the current buffers (filling RPeaks of the
// state), or 0 when it found none.
int DetectLiveHeartRate(AppState& state);
// What the window shows: DetectLiveHeartRate, or 72 when that is 0.
int MeasureHeartRate(AppState& state);

}  // namespace vantrel
