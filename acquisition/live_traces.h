#pragma once
// The recording window's live drawing: the sweeping traces in slices of 30
// samples over a dotted grid (nine channels, or a smoothed lead triple in
// exercise mode) and the three averaged beats in the right fifth after each
// exercise record. Draws on any Canvas; W and H are the canvas size (the
// window's client area).

#include <array>
#include <cstdint>

#include "acquisition/exercise_averaging.h"
#include "platform/canvas.h"
#include "core/app_state.h"

namespace vantrel {

inline constexpr ColorValue kLiveGridDotColour = 0x008000;   // green
inline constexpr ColorValue kAverageFrameColour = 0xFF0000;  // blue

struct LiveTraceSettings {
  int ecgType = 1;
  int screenHeight = 768;         // row heights are screen height div rowDivisor (traces), div 12 (averages)
  int rowDivisor = 11;            // ProgramProfile::recording.traceRowDivisor
  // The nine-trace view: false draws lead k at k rows less its lead mean div
  // 8 (T of generation 2 at 9 rows); true draws every lead at its sample div
  // 8 plus a fixed offset (I -r, II -r/2, V1 0, V2 r .. V6 5r, T 6r, or 10r
  // for generation 2), without means.
  ColorValue canvasColour = 0xFFFFFF;  // EcgCanvas
  ColorValue penColour = 0x0000FF;     // EcgPenColor
  ColorValue gridColour = 65408;       // EcgGridColor
  bool ecgMode = false;           // "&ECG" chosen: the sweep clears only its first 300 samples
  int shownTriple = 0;            // 0: nine traces; 1..7: the triple of the choice "Show"
  bool fixedOffsets = false;
  // The nine-trace view without T, from a = 36 on: each lead six samples
  // late (a - 36 .. a - 6) from a copy, smoothed as SmoothTail6 does when
  // filter is above 0; the buffers keep their samples.
  bool lateSmoothed = false;
  int filter = 0;                 // Filter
  int d3Raise = 0;                // pixels the D3 trace of "D1 D2 D3" is moved up
  std::array<int32_t, kLeadCount> leadMeans{};
  int labelPanelWidth = 0;        // the trace labels' panel at the right edge
};

// Samples across the width: 2812 for generation 0, else 3750.
int SweepSamples(int ecgType);

// The slice that ends at sample a (drawn only when a >= 30 and a mod 30 = 0).
// In the triple view it computes D3 into the III buffer (triple 1) and
// smooths the three shown leads in place, as the records then store them.
void DrawLiveSlice(Canvas& canvas, LeadBufferSet& leads, int a, const LiveTraceSettings& s);

// The right fifth: cleared, framed, its grid, and the three averaged beats of
// the drawing window chosen by heartRate.
void DrawAverageBeats(Canvas& canvas, const AverageBeatSet& beats, int heartRate,
                      const LiveTraceSettings& s);

}  // namespace vantrel
