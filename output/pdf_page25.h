#pragma once
// The 2.5-second PDF page: the twelve leads in four columns of three strips
// of 821 samples from the viewer's current page, a rhythm strip of lead II
// over the whole record at half speed and half amplitude, a stretch of the
// auxiliary channel ("TEST"), the frontal vector inset, the report text and a
// caption block. PrintSize 1 halves the strips' amplitude.

#include "platform/pdf_writer.h"
#include "core/app_state.h"
#include "output/pdf_export.h"
#include "output/pdf_page_parts.h"

namespace vantrel {

// The amplitude factor of the strips: 1 (half) when PrintSize is 1, else 2
// (full). PrintSize is 1 or 2; any other value read from the settings draws
// at full amplitude.
int PdfAmplitudeFactor(int printSize);

// Draws the page on the writer's current page (sized 6720 × 4800). Prepares
// the leads in place as the 5-second page does, but with the baseline taken
// off from sample 0; lowers a PageOffset above 2250 to 2250. A strip never
// reads past sample 3000: from a PageOffset above 2180 it ends with the
// record instead of running 821 samples. Reads Protocol.txt of the current
// directory; InOutError when it cannot, after the leads were drawn.
void DrawPdfPage25(PdfWriter& writer, AppState& state, const PdfSettings& settings, PdfGrid grid);

}  // namespace vantrel
