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

}  // namespace vantrel
