#pragma once
// The 5-second PDF page: the twelve leads in two columns of six 5-second
// strips, a stretch of the auxiliary channel (the test signal) at the end of
// every row, the frontal vector inset, the report text and a caption block.

#include "platform/pdf_writer.h"
#include "core/app_state.h"
#include "output/pdf_export.h"
#include "output/pdf_page_parts.h"

namespace vantrel {

// Draws the page on the writer's current page (sized 6720 × 4800). Changes
// the state as the layout does: the leads of LeadBuffers are prepared in
// place (PreparePdfLeads) and a PageOffset above 1500 is lowered to 1500 (one
// below 0 counts as 0). Reads Protocol.txt of the current directory;
// InOutError when it cannot, after the leads were drawn.
void DrawPdfPage5(PdfWriter& writer, AppState& state, const PdfSettings& settings, PdfGrid grid);

}  // namespace vantrel
