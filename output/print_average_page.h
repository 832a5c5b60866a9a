#pragma once
// The averaged-ECG page: split by a vertical line, the averaged beat of each
// of the twelve leads in a 4 × 3 matrix at full speed and amplitude on the
// left with the report text below, and the whole record of each lead as a
// compressed strip at half speed and half amplitude on the right, with an
// excerpt of the auxiliary channel at the bottom. No vector inset.
//
// Shared state it changes on purpose: PageOffset above 1500 becomes 0;
// samples 0..250 of the auxiliary channel's buffer are left
// baseline-corrected; RPeaks, RPeakMarks, RPeakCount and IrregularRhythm are
// refilled by the beat detector.
//
// The parallel-port program (ProgramProfile::printing) prints its own
// version: the strips in 28ths of H over the minimum of the lead's window
// (the baseline step, so nothing lies above a strip's origin line), the
// auxiliary excerpt over samples 0..150 only, and beats averaged from the
// first four places of its slope-curve detector (AverageRPeaks, refilled)
// over a window the stored reference points set. Places where the detector
// found no beat are left out and the page says so; with none found no beat
// is drawn.

#include <QString>

#include "core/signal_helpers.h"
#include "core/slope_beats.h"
#include "output/print_frame.h"

namespace vantrel {

// The whole page as one job on `printer` (see RunPrintJob).
void PrintAverageEcgPage(AppState& state, PrinterService& printer, const PrintProgress& progress);

// Its pieces: the divider, the grid with the blank lower left quarter and
// the labels; one strip step (1..12 the leads, 13 the auxiliary channel,
// others nothing); the averaged beat of lead 1..12 in `color` with the
// drawing window of `heartRate`.
void PrintGridAvEcg(PrintPage& page);
void PrintStripAvEcg(PrintPage& page, int step);
void PrintBeatAvEcg(PrintPage& page, int lead, int heartRate, ColorValue color);

// The beat colour: PrinterSignal on a printer of more than 2 colours, else
// black.
ColorValue AveragedBeatColor(int printerColorCount, ColorValue printerSignal);

// --- the parallel-port program's averaged beats -----------------------------------

// Places of AverageRPeaks that the beats average: the first four.
inline constexpr int kSlopeBeatPlacesAveraged = 4;
// A step between neighbouring cells above this is clamped (FilterBeat).
inline constexpr int kSlopeBeatJumpLimit = 400;

// n, the cells averaged after the window start: T end − QRS onset + 72 of the
// stored points, 125 when that is below 115; held to the last cell (300) and
// to the lead, so that every beat's samples R − 60 .. R − 60 + n − 1 lie in
// it.
int SlopeBeatLength(int qrsOnset, int tEnd, const SlopeBeatList& beats);
// Cell i (0..n − 1) is the mean of sample R − 60 + i of `lead` over the
// beats, truncated; cells n..300 repeat cell n − 1. All 0 without beats.
BeatSamples SlopeAveragedBeat(const LeadSamples& lead, const SlopeBeatList& beats, int n);
// The averaged beat of lead 1..12 in `color` at its place of the matrix:
// FilterBeat with the jump limit 400, then a lead-in to x0 and cells 8..n.
// Nothing is drawn without beats.
void PrintSlopeBeatAvEcg(PrintPage& page, int lead, const SlopeBeatList& beats, ColorValue color);
// What the page says of the beats found among the four places: nothing when
// all four were found.
QString SlopeBeatNote(int found);

}  // namespace vantrel
