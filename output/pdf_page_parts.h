#pragma once
// The pieces the one-page PDF layouts share: the grid styles, the lead
// preparation, the frontal vector inset, the caption texts and the report
// text. Positions are page units (see platform/pdf_writer.h); all layout
// arithmetic is integer, divisions truncating, evaluated left to right.

#include <array>
#include <cstdint>

#include <QString>
#include <QStringList>

#include "platform/pdf_writer.h"
#include "core/app_state.h"
#include "output/page_report.h"
#include "output/pdf_export.h"

namespace vantrel {

// The grid choice of the PDF windows, by its index in their "Grid" group.
enum class PdfGrid { Fine = 0, Line = 1, None = 2 };

// Which crosses of the Fine grid a layout draws: rows p = 1 .. rows, and of
// those below fullRows only the columns from fromColumn on.
struct FineGridExtent {
  int rows = 140;
  int fullRows = 140;
  int fromColumn = 1;
};

// The grid in the current stroke colour and width. Fine: crosses every 24
// units (larger ones every 120 and 240), one path stroked once. Line: solid
// lines every 240 units, dotted ones every 24, dashed ones between the solid
// ones; the dash is solid again afterwards.
void DrawPdfGrid(PdfWriter& writer, PdfGrid grid, const FineGridExtent& fine);

// A page's background: the grid (DrawPdfGrid) in the settings' grid colour
// and pen, then the text area from (x1, y1) to (x2, y2) filled white and
// bordered in them.
void DrawPdfGridAndTextArea(PdfWriter& writer, const PdfSettings& settings, PdfGrid grid, const FineGridExtent& fine,
                            int x1, int y1, int x2, int y2);

// The lead treatment of the one-page layouts, in place: every lead (the
// auxiliary channel too) through FilterLead; then for each of the twelve
// leads its minimum over samples 30..1490 is taken off every sample from
// baselineFrom to 3000, a sample below that minimum taking the value of the
// sample before it instead (from sample 2 on; 0 and 1 then stay); finally
// samples 0 to 20 take the value of sample 21.
void PreparePdfLeads(LeadBufferSet& leads, int filter, int baselineFrom);

// The frontal vector inset at (W × 7 / 8, H × 17 / 20): black axes with the
// labels "AVF" and horizontalLabel, the QRS loop in the signal colour and the
// T loop in the grid colour, each only when its end lies more than 10 samples
// after its onset. Reference points outside the lead count as its nearest end.
void DrawFrontalVectorInset(PdfWriter& writer, const LeadBufferSet& leads, const std::array<int32_t, 6>& refPoints,
                            const PdfSettings& settings, const QString& horizontalLabel);

// Text out of a line that is not empty (an empty one draws nothing).
void PdfTextLine(PdfWriter& writer, int x, int y, const QString& text);

// Sample i of a lead, i held to 0..3000.
inline int LeadSample(const LeadSamples& lead, int i) {
  return lead[static_cast<size_t>(i < 0 ? 0 : i >= kLeadSamples ? kLeadSamples - 1 : i)];
}

}  // namespace vantrel
