#pragma once
// The 5-second page: the limb leads in a left column and the chest leads in
// a right column, six rows each, about five seconds from the viewer's page
// on, an excerpt of the auxiliary channel at the end of every row, the
// report text in two columns below and the frontal vector inset.
//
// Shared state it changes on purpose: PageOffset above 1500 becomes 1500;
// leads I and aVF are left filtered (vector inset).
//
// The parallel-port program places the traces H / 30 below their row and
// each label on its trace's row (ProgramProfile::printing).

#include "output/print_frame.h"

namespace vantrel {

// The whole page as one job on `printer` (see RunPrintJob).
void PrintEcgPage5(AppState& state, PrinterService& printer, const PrintProgress& progress);

// Its pieces: the grid on rows 1..140 with the twelve labels; one step (1..12
// the leads, 13 the auxiliary pulses, others nothing); the vector inset with
// its caption and colour legend.
void PrintGrid6(PrintPage& page);
void PrintLead6(PrintPage& page, int step);
void PrintVector6(PrintPage& page);

// Shared with the 10-second pages. The report in two columns: lines 1..9 at
// (W / 25, (25 + n) × H / 36), the rest at 2 × W / 5 from 26 × H / 36 down;
// the filter legend and header line 11 (trimmed) at 2 × W / 5; the footer at
// (3 × W / 5, 35 × H / 36).
void PrintTwoColumnText(PrintPage& page);
// Samples 7..150 of the auxiliary channel (filtered and corrected on a copy
// over the base window baseFrom + 110 .. baseFrom + 2490) six times at the
// row ends, at the pulse origins (3 × k + 1) × H / 26.
void PrintAuxPulses(PrintPage& page, int baseFrom);

}  // namespace vantrel
