#pragma once
// The 2.7-second page: the twelve leads as a 4 × 3 matrix of 816-sample
// windows from the 2.5-second page the viewer shows, a rhythm strip of one
// lead over the whole record at half speed and half amplitude, the start of
// the auxiliary channel, the frontal vector inset and the report text in the
// lower left quarter.
//
// Shared state it changes on purpose: PageOffset above 1500 becomes 1500;
// the auxiliary channel's buffer is left filtered and its samples 0..1125
// baseline-corrected; leads I and aVF are left filtered (vector inset).

#include "output/print_frame.h"

namespace vantrel {

// The rhythm strip's lead: PrintRythme counts leads from 1 (1 = I, 2 = II,
// ... 12 = V6); a value outside 1..12 prints lead II, the default.
int RhythmStripLead(int printRythme);

// The page offset the traces read from: 0..1500 (a PageOffset above 1500
// reads as 1500, a negative one as 0).
int PrintedPageOffset(int pageOffset);

// The whole page as one job on `printer` (see RunPrintJob).
void PrintEcgPage27(AppState& state, PrinterService& printer, const PrintProgress& progress);

// Its pieces: the dot grid with all labels, one trace step (1..12 the leads,
// 14 the auxiliary channel, 15 the rhythm strip; others draw nothing), the
// report text with legend, user, footer and colour legend, the vector inset.
void PrintGrid27(PrintPage& page);
void PrintLead27(PrintPage& page, int step);
void PrintText27(PrintPage& page);
void PrintVector27(PrintPage& page);

}  // namespace vantrel
