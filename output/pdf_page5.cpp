/*
 * Lays out the 5-second PDF page in a fixed order: the grid with its white text area, the black
 * lead labels and captions, then the twelve lead strips and the auxiliary-channel strips in the
 * signal colour and pen, then the report lines and the frontal vector inset. The leads are
 * filtered and baseline-corrected in place before drawing. The lowered PageOffset is written back
 * to the state, so both changes outlive the call.
 */
#include "output/pdf_page5.h"

#include <algorithm>
#include <array>

#include "platform/font_style.h"
#include "output/page_footer.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// A strip starting here reads samples 1500 to 3000, the last sample of a lead; any higher offset
// would read past it.
constexpr int kLastPageOffset = 1500;  // 5 seconds from here still end at sample 3000
constexpr int kStripSamples = 1501;

// One lead's strip: the lead's index in LeadBuffers, the strip's left edge in page units and its
// row 0..5 within the column.
struct Strip {
  int lead;
  int x0;
  int row;
};

// Left column I .. aVF, right column V1 .. V6.
constexpr std::array<Strip, 12> kStrips = {{
    {kLeadI, 50, 0}, {kLeadII, 50, 1}, {kLeadIII, 50, 2}, {kLeadAVR, 50, 3}, {kLeadAVL, 50, 4}, {kLeadAVF, 50, 5},
    {kLeadV1, 3100, 0}, {kLeadV2, 3100, 1}, {kLeadV3, 3100, 2}, {kLeadV4, 3100, 3}, {kLeadV5, 3100, 4},
    {kLeadV6, 3100, 5},
}};

}  // namespace

void DrawPdfPage5(PdfWriter& writer, AppState& state, const PdfSettings& settings, PdfGrid grid) {
  const int W = writer.PageWidth();
  const int H = writer.PageHeight();
  const int taal = state.settings.Taal;
  const QString arial = QStringLiteral("Arial");
  LeadBufferSet& leads = state.LeadBuffers;

  DrawPdfGridAndTextArea(writer, settings, grid, FineGridExtent{140, 140, 1}, 0, H * 7 / 10, W, H);

  writer.SetFillAndStrokeColor(kPdfBlack);
  writer.SetFont(arial, kFontItalic, 90);
  static const char* const kLeft[] = {"I", "II", "III", "AVR", "AVL", "AVF"};
  static const char* const kRight[] = {"V1", "V2", "V3", "V4", "V5", "V6"};
  for (int k = 0; k < 6; ++k) {
    const int y = k == 0 ? 10 : H * k / 9;
    writer.TextOut(W / 4, y, QLatin1String(kLeft[k]));
    writer.TextOut(W * 3 / 4, y, QLatin1String(kRight[k]));
  }
  writer.TextOut(W * 4 / 5, H * 15 / 20, QStringLiteral("FRONTAL VECTOR"));
  PdfTextLine(writer, W / 3, H * 33 / 36, FilterLegendText(state.settings.Filter, taal));
  PdfTextLine(writer, W / 3, H * 34 / 36, state.settings.CurrentUser);

  writer.SetFont(arial, kFontItalic, 55);
  writer.TextOut(W * 2 / 3, H * 35 / 36, PageFooterText());
  PdfTextLine(writer, W * 4 / 5, H * 35 / 36, ColourLegendText(taal));

  writer.SetFont(arial, kFontItalic, 90);
  writer.SetStrokeColor(PdfColorOf(settings.PDFSignalcolor));
  PreparePdfLeads(leads, state.settings.Filter, 20);

  writer.SetLineWidth(settings.PDFSignalpen);
  // The offset is held to 0..1500 before the loop, so P + i stays within 0..3000 for every i below
  // kStripSamples.
  if (state.PageOffset > kLastPageOffset) state.PageOffset = kLastPageOffset;
  const int P = std::max(0, state.PageOffset);
  // With H = 4800: (1600 + 600) / 4 = 550, so rows 1 to 5 sit at 550, 1100, 1650, 2200 and 2750.
  const int rowStep = (H * 3 / 9 + H / 8) / 4;
  for (const Strip& strip : kStrips) {
    const LeadSamples& s = leads[static_cast<size_t>(strip.lead)];
    // Row 0 gets a fixed offset instead of 0: 100 in the left column and 50 in the right one.
    const int d = strip.row == 0 ? (strip.x0 == 50 ? 100 : 50) : rowStep * strip.row;
    writer.MoveTo(strip.x0, s[P + 10] * 12 / 9 + d);
    // Each sample advances 2 units, so 1501 samples span 3000 units: the left column ends at 3050
    // and the right at 6100. Heights scale by 12/9 in integer steps, e.g. 300 → 400.
    for (int i = 0; i < kStripSamples; ++i) writer.LineTo(strip.x0 + 2 * i, s[P + i] * 12 / 9 + d);
  }
  writer.Stroke();

  // The test signal: samples 10 to 190 of the auxiliary channel at the end
  // of every row, whatever the page offset.
  const LeadSamples& t = leads[kLeadAux];
  // These strips run from x 6220 to 6580, just right of the right column's end. Their rows use
  // rowStep × k without row 0's extra offset.
  for (int k = 0; k < 6; ++k) {
    writer.MoveTo(6200, t[10] * 12 / 9 + rowStep * k);
    for (int i = 10; i <= 190; ++i) writer.LineTo(6200 + 2 * i, t[i] * 12 / 9 + rowStep * k);
  }
  writer.Stroke();

  writer.SetFillAndStrokeColor(kPdfBlack);
  const QStringList report = ReadReportLines(state);
  const int top = H * 26 / 36;
  for (qsizetype j = 0; j < report.size(); ++j) {
    // The first nine report lines form a column at x 100; the tenth and later lines start again at
    // the top at W / 3. Rows are H / 36 = 133 apart from 3466 down.
    const int x = j < 9 ? 100 : W / 3;
    const int row = static_cast<int>(j < 9 ? j : j - 9);
    PdfTextLine(writer, x, top + row * (H / 36), report[j]);
  }

  // The inset sets its own pens and colours, so it can come last without restoring the writer's
  // state.
  DrawFrontalVectorInset(writer, leads, state.CurrentRefPoints, settings, QStringLiteral("I"));
}

}  // namespace vantrel
