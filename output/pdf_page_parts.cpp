/*
 * Shared drawing steps of the one-page PDF layouts on a PdfWriter. They cover the grid styles
 * built from short segments, the white text area over the grid, in-place lead filtering and
 * baseline removal, the frontal vector loops, and guarded text output. DrawPdfGrid and PdfTextLine
 * use the writer's current colour, pen and font, so callers set those first, as
 * DrawPdfGridAndTextArea does for the grid.
 */
#include "output/pdf_page_parts.h"

#include <algorithm>

#include "platform/errors.h"
#include "core/language.h"
#include "core/signal_helpers.h"

namespace vantrel {
namespace {

// The Line grid's horizontal lines run while y stays below this constant,
// whatever the page height: the lowest dotted line lies at 4992.
constexpr int kLineGridBottomBound = 5000;

// Adds one line to the current path without stroking it, so many segments can share one Stroke.
void Segment(PdfWriter& writer, int x1, int y1, int x2, int y2) {
  writer.MoveTo(x1, y1);
  writer.LineTo(x2, y2);
}

// A plus sign centred on (x, y) whose arms reach arm units each way.
void Cross(PdfWriter& writer, int x, int y, int arm) {
  Segment(writer, x, y - arm, x, y + arm);
  Segment(writer, x - arm, y, x + arm, y);
}

void VerticalLines(PdfWriter& writer, int from, int step, int width, int bottom) {
  for (int x = from; x < width; x += step) Segment(writer, x, 0, x, bottom);
  writer.Stroke();
}

void HorizontalLines(PdfWriter& writer, int from, int step, int width) {
  // The bound is a constant, not the page height: with H = 4800 and a step of 24, lines are added
  // up to y = 4992.
  for (int y = from; y < kLineGridBottomBound; y += step) Segment(writer, 0, y, width, y);
  writer.Stroke();
}

}  // namespace

void DrawPdfGrid(PdfWriter& writer, PdfGrid grid, const FineGridExtent& fine) {
  const int W = writer.PageWidth();
  const int H = writer.PageHeight();
  switch (grid) {
    case PdfGrid::Fine:
      // With W = 6720 and H = 4800, crosses sit every 24 units (x = i × 24, y = p × 24). The
      // 5-unit arms fall on i, p = 1, 6, 11 … and the 10-unit arms on 1, 11, 21 …. With the
      // 5-second page's extent, the last row p = 140 lies at 3360, the top of its text area.
      for (int i = 1; i <= 280; ++i) {
        for (int p = 1; p <= fine.rows; ++p) {
          if (p > fine.fullRows && i < fine.fromColumn) continue;
          const int x = i * W / 280;
          const int y = p * H / 200;
          Cross(writer, x, y, 1);
          if ((i - 1) % 5 == 0 && (p - 1) % 5 == 0) Cross(writer, x, y, 5);
          if ((i - 1) % 10 == 0 && (p - 1) % 10 == 0) Cross(writer, x, y, 10);
        }
      }
      writer.Stroke();
      break;
    case PdfGrid::Line: {
      static constexpr int kDotted[] = {1, 23};
      static constexpr int kDashed[] = {6, 18};
      // Vertical lines stop at 3600 for H = 4800, while horizontal ones run to the fixed bound;
      // steps are 240 solid, 24 dotted, and 240 dashed offset by 120 and 240 × 1/2.
      const int bottom = H * 3 / 4;
      VerticalLines(writer, 0, W / 28, W, bottom);
      HorizontalLines(writer, 0, H / 20, W);
      // One unit on and 23 off, so a dotted line shows one dot every 24 units.
      writer.SetDash(kDotted, 0);
      VerticalLines(writer, 0, W / 280, W, bottom);
      HorizontalLines(writer, 0, H / 200, W);
      writer.SetDash(kDashed, 0);
      VerticalLines(writer, W / 56, W / 28, W, bottom);
      HorizontalLines(writer, H / 40, H / 20, W);
      // The dash goes back to solid because later strokes on the page inherit it.
      writer.SetDash({}, 0);
      break;
    }
    case PdfGrid::None:
      break;
  }
}

void DrawPdfGridAndTextArea(PdfWriter& writer, const PdfSettings& settings, PdfGrid grid, const FineGridExtent& fine,
                            int x1, int y1, int x2, int y2) {
  writer.SetStrokeColor(PdfColorOf(settings.PDFGridcolor));
  writer.SetLineWidth(settings.PDFGridpen);
  DrawPdfGrid(writer, grid, fine);
  writer.SetFillColor(kPdfWhite);
  // The rectangle is filled white and bordered in the grid colour and pen set above, covering the
  // grid under the text area.
  writer.Rectangle(x1, y1, x2, y2);
  writer.FillStroke();
}

void PreparePdfLeads(LeadBufferSet& leads, int filter, int baselineFrom) {
  for (int lead = 0; lead < kLeadCount; ++lead) {
    // FilterLead gets code lead + 1 for the twelve leads and 14 for the auxiliary channel.
    const int code = lead == kLeadAux ? 14 : lead + 1;
    FilterLead(leads[static_cast<size_t>(lead)], code, filter);
  }
  for (int lead = 0; lead < 12; ++lead) {
    LeadSamples& s = leads[static_cast<size_t>(lead)];
    // The minimum is taken before the loop below changes any sample of this lead.
    const int m = MinInWindow(s, 20, 1500);
    for (int i = std::max(0, baselineFrom); i <= kLeadSamples - 1; ++i) {
      // The uint16 sample promotes to int, so the difference can be negative. E.g. m = 500 and
      // s[i] = 480 copies the already-corrected s[i - 1]; samples 0 and 1 stay as they were.
      if (s[i] - m >= 0) {
        s[i] = static_cast<uint16_t>(s[i] - m);
      } else if (i >= 2) {
        s[i] = s[i - 1];
      }
    }
    // This runs after the correction, so samples 0 to 20 copy the corrected sample 21.
    for (int i = 0; i <= 20; ++i) s[i] = s[21];
  }
}

void DrawFrontalVectorInset(PdfWriter& writer, const LeadBufferSet& leads, const std::array<int32_t, 6>& refPoints,
                            const PdfSettings& settings, const QString& horizontalLabel) {
  const int W = writer.PageWidth();
  const int H = writer.PageHeight();
  // With 6720 × 4800: C = 5880, D = 4080 and E = 400.
  const int C = W * 7 / 8;
  const int D = H * 17 / 20;
  const int E = H / 12;
  const LeadSamples& I = leads[kLeadI];
  const LeadSamples& aVF = leads[kLeadAVF];
  // A damaged file's points are held inside the lead before any use.
  const auto point = [&](int k) { return std::clamp(static_cast<int>(refPoints[static_cast<size_t>(k)]), 0, kLeadSamples - 1); };
  // Points are taken relative to the onset sample, so each loop starts at (C, D). E.g. I[on] = 500
  // and I[i] = 450 gives x = C + 100.
  const auto loop = [&](int on, int end) {
    for (int i = on; i <= end; ++i) {
      writer.LineTo(C + 2 * (LeadSample(I, on) - LeadSample(I, i)), D + 2 * (LeadSample(aVF, on) - LeadSample(aVF, i)));
    }
  };

  writer.SetLineWidth(1);
  writer.SetStrokeColor(kPdfBlack);
  // The horizontal axis runs from 5490 to 6280 and the vertical one from 3680 to 4480 with the
  // numbers above.
  Segment(writer, C - E + 10, D, C + E, D);
  Segment(writer, C, D - E, C, D + E);
  writer.Stroke();
  writer.TextOut(C, D + E - 10, QStringLiteral("AVF"));
  writer.TextOut(C + E - 10, D, horizontalLabel);
  writer.EndPath();

  writer.SetLineWidth(2);
  writer.SetStrokeColor(PdfColorOf(settings.PDFSignalcolor));
  writer.MoveTo(C, D);
  // References 2 and 3 bound the QRS loop. E.g. onset 400 and end 405 skips it, but 400 and 411
  // draws it.
  if (point(3) > point(2) + 10) loop(point(2), point(3));
  writer.Stroke();
  writer.EndPath();

  writer.SetStrokeColor(PdfColorOf(settings.PDFGridcolor));
  // References 4 and 5 bound the T loop; its MoveTo is inside the test, so nothing is added to the
  // path when it is skipped.
  if (point(5) > point(4) + 10) {
    writer.MoveTo(C, D);
    loop(point(4), point(5));
    writer.Stroke();
  }
}

void PdfTextLine(PdfWriter& writer, int x, int y, const QString& text) {
  if (!text.isEmpty()) writer.TextOut(x, y, text);
}

}  // namespace vantrel
