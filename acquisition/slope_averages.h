#pragma once
// The exercise averages of the parallel-port program: after each 10-second
// pass the beats DetectBeats placed (AverageRPeaks) are summed for the three
// leads of the chosen triple, normalised, smoothed and drawn with a dotted
// grid in the right fifth of the recording window.

#include <array>
#include <cstdint>
#include <span>

#include <QString>

#include "acquisition/exercise_averaging.h"
#include "platform/canvas.h"
#include "core/app_state.h"
#include "core/slope_beats.h"

namespace vantrel {

// Index k of a sum stands for sample R - 60 + k of each beat R (k = 0..180).
inline constexpr int kSlopeAverageLength = 181;
using SlopeAverage = std::array<int32_t, kSlopeAverageLength>;
using SlopeAverageSet = std::array<SlopeAverage, 3>;

// a[i] := a[i] - m + 1 for i = 0..n, m the smallest of a[0..n] (starting
// from 30000).
void SubtractMinimum(std::span<int32_t> a, int n);
// a[i] := (a[i+1] + ... + a[i+6]) div 6 for i = 0..n-6 ascending; the last six
// stay.
void SmoothSixPoints(std::span<int32_t> a, int n);

// The three sums of the triple (TripleOf(item).averaged; D3 is II - I) over
// the beats, scaled to five beats, then SubtractMinimum and SmoothSixPoints.
// False, with the sums left at 0, when there is no beat.
bool SlopeAverageSums(const LeadBufferSet& leads, const SlopeBeatList& beats, int triple, SlopeAverageSet& sums);

// The captions beside the three averages of a triple: the averaged leads
// ("D2", "V2", "V5" for item 0; "D3" is II - I).
std::array<QString, 3> TripleLeadCaptions(int item);

struct SlopeAverageLayout {
  int rowHeight = 64;          // screen height div 12
  int labelPanelWidth = 33;    // the lead labels' panel at the right edge
  ColorValue canvasColour = 0xFFFFFF;
  ColorValue gridColour = 65408;
  ColorValue penColour = 255;
};
// The layout of a recording window: row height screen height div 12, the
// colours of the settings.
SlopeAverageLayout SlopeAverageLayoutOf(const Settings& settings, int screenHeight, int labelPanelWidth);

// The right fifth of the canvas: framed in blue on the canvas colour, a black
// line at its left edge, the dotted grid, and the three sums (when drawn is
// true) at rows 2, 4 and 8.
void DrawSlopeAverages(Canvas& canvas, const SlopeAverageSet& sums, bool drawn, const SlopeAverageLayout& layout);

}  // namespace vantrel
