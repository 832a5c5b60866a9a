#pragma once
// The 10-second pages: the whole record at full speed on two landscape
// pages, each its own print job of one print command (the PDF-file printer
// makes one file of both): page 1 the limb leads I .. aVF, page 2 the
// chest leads V1 .. V6, one lead per row across the width, the auxiliary
// pulses at the row ends and the report text on both; the vector inset on
// page 1 only.
//
// Shared state it changes on purpose: PageOffset becomes 0; leads I and aVF
// are left filtered twice (the inset's filtering runs on both pages). A
// failure in the second job leaves the first page printed on paper; on the
// PDF-file printer it leaves no file.

#include "output/print_frame.h"

namespace vantrel {

// Both pages, as two jobs on `printer` (see RunPrintJob).
void PrintEcgPages10(AppState& state, PrinterService& printer, const PrintProgress& progress);

// Its pieces, for page 1 or 2: the grid on rows 1..140 with that page's six
// labels; one step (1..12 the leads, 13 the auxiliary pulses, others
// nothing); the vector inset (page 2 only filters I and aVF).
void PrintGrid12(PrintPage& page, int printPage);
void PrintLead12(PrintPage& page, int step);
void PrintVector12(PrintPage& page, int printPage);

}  // namespace vantrel
