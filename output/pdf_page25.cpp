/*
 * Draws the twelve-lead PDF page of the current record: grid and text area, labels, legends and
 * footer, then the traces, the report lines and the frontal-vector inset. Twelve strips in four
 * columns start at PageOffset, which is clamped and written back to state; the lead II rhythm
 * strip and the kLeadAux strip always use fixed samples.
 */
#include "output/pdf_page25.h"

#include <algorithm>
#include <array>

#include "platform/font_style.h"
#include "output/page_footer.h"
#include "core/settings.h"

namespace vantrel {
namespace {

constexpr int kLastPageOffset = 2250;  // the viewer's fourth page
constexpr int kStripSamples = 821;     // 2.7 seconds

// Where a strip goes: x0 is its left edge and rowSteps × u + extra its baseline; with u = 800 on a
// 4800-high page, lead III sits at 2 × 800 + 200 = 1800.
struct Strip {
  int lead;
  int x0;
  int rowSteps;  // offset = rowSteps × u + extra
  int extra;
};

// Four columns of three leads.
constexpr std::array<Strip, 12> kStrips = {{
    {kLeadI, 40, 0, 100}, {kLeadII, 40, 1, 100}, {kLeadIII, 40, 2, 200},
    {kLeadAVR, 1720, 0, 150}, {kLeadAVL, 1720, 1, 200}, {kLeadAVF, 1720, 2, 250},
    {kLeadV1, 3400, 0, 50}, {kLeadV2, 3400, 1, 150}, {kLeadV3, 3400, 2, 300},
    {kLeadV4, 5120, 0, 0}, {kLeadV5, 5120, 1, 150}, {kLeadV6, 5120, 2, 300},
}};

}  // namespace

// PrintSize 1 halves the strips' amplitude, and the page then says so; a sample of 90 becomes 90 ×
// 6 × 2 / 9 = 120 units, or 60 at PrintSize 1.
int PdfAmplitudeFactor(int printSize) { return printSize == 1 ? 1 : 2; }

void DrawPdfPage25(PdfWriter& writer, AppState& state, const PdfSettings& settings, PdfGrid grid) {
  const int W = writer.PageWidth();
  const int H = writer.PageHeight();
  const int taal = state.settings.Taal;
  const int a = PdfAmplitudeFactor(state.settings.PrintSize);
  const QString arial = QStringLiteral("Arial");
  LeadBufferSet& leads = state.LeadBuffers;

  // The Fine grid: a band across the top and the right half down to the
  // bottom, around the text area in the lower left quarter.
  DrawPdfGridAndTextArea(writer, settings, grid, FineGridExtent{200, 110, 140}, 0, H * 11 / 20, W / 2, H);

  writer.SetFillAndStrokeColor(kPdfBlack);
  writer.SetFont(arial, kFontItalic, 90);
  const int limbRows[] = {20, H * 9 / 50, H * 18 / 50};
  const int chestRows[] = {20, H / 5, H * 2 / 5};
  static const char* const kColumns[4][3] = {
      {"I", "II", "III"}, {"AVR", "AVL", "AVF"}, {"V1", "V2", "V3"}, {"V4", "V5", "V6"}};
  const int columnX[] = {W / 8, W * 3 / 8, W * 5 / 8, W * 7 / 8};
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 3; ++row) {
      writer.TextOut(columnX[column], column < 2 ? limbRows[row] : chestRows[row], QLatin1String(kColumns[column][row]));
    }
  }
  writer.TextOut(W * 11 / 16, H * 3 / 5, QStringLiteral("RYTHM 1/2"));
  writer.TextOut(W * 5 / 8, H * 4 / 5, QStringLiteral("TEST"));
  writer.TextOut(W * 4 / 5, H * 15 / 20, QStringLiteral("FRONTAL VECTOR"));
  PdfTextLine(writer, W / 2, H * 33 / 36 + 10, FilterLegendText(state.settings.Filter, taal));
  if (a == 1) writer.TextOut(W / 2, H * 34 / 36 + 10, QStringLiteral(" AMPLITUDE 1/2 !"));
  PdfTextLine(writer, 50, H * 34 / 36, state.settings.CurrentUser);

  writer.SetFont(arial, kFontItalic, 55);
  writer.TextOut(W / 2, H * 35 / 36, PageFooterText());
  PdfTextLine(writer, W * 4 / 5, H * 35 / 36, ColourLegendText(taal));

  writer.SetFont(arial, kFontItalic, 90);
  // The clamp changes state.PageOffset itself, so the caller keeps the cut value; a negative
  // offset is only read as 0 here.
  if (state.PageOffset > kLastPageOffset) state.PageOffset = kLastPageOffset;
  const int P = std::max(0, state.PageOffset);
  writer.SetStrokeColor(PdfColorOf(settings.PDFSignalcolor));
  PreparePdfLeads(leads, state.settings.Filter, 0);

  writer.SetLineWidth(settings.PDFSignalpen);
  const int u = H / 6;
  // Past sample 3000 there is nothing to draw: the strips of the last page
  // end with the record.
  const int lastI = std::min(kStripSamples - 1, kLeadSamples - 1 - P);
  // Two units a sample: 821 samples span 1640 units, so the first column runs from 40 to 1680,
  // before the second at 1720. The twelve strips form one path, stroked once.
  for (const Strip& strip : kStrips) {
    const LeadSamples& s = leads[static_cast<size_t>(strip.lead)];
    const int d = strip.rowSteps * u + strip.extra;
    writer.MoveTo(strip.x0, (s[P + 10] * 6 * a) / 9 + d);
    for (int i = 0; i <= lastI; ++i) writer.LineTo(strip.x0 + 2 * i, (s[P + i] * 6 * a) / 9 + d);
  }
  writer.Stroke();

  // Rhythm strip: lead II, samples 10 to 3000, one unit a sample and half
  // amplitude, whatever the page and PrintSize.
  const LeadSamples& II = leads[kLeadII];
  // Baseline 4u; x runs from W/2 + 10 to W/2 + 3000, that is 3370 to 6360 on a 6720-wide page.
  writer.MoveTo(W / 2, II[10] * 6 / 9 + 4 * u);
  for (int i = 10; i <= 3000; ++i) writer.LineTo(W / 2 + i, II[i] * 6 / 9 + 4 * u);
  writer.Stroke();

  const LeadSamples& t = leads[kLeadAux];
  writer.MoveTo(W / 2, (t[10] * 6 * a) / 9 + 5 * u);
  for (int i = 10; i <= 820; ++i) writer.LineTo(W / 2 + 2 * i, (t[i] * 6 * a) / 9 + 5 * u);
  writer.Stroke();

  writer.SetFillAndStrokeColor(kPdfBlack);
  // One report line every H / 36 from H × 41 / 72: 2733, 2866, ... on a 4800-high page.
  const QStringList report = ReadReportLines(state);
  for (qsizetype j = 0; j < report.size(); ++j) {
    PdfTextLine(writer, 100, H * 41 / 72 + static_cast<int>(j) * (H / 36), report[j]);
  }

  DrawFrontalVectorInset(writer, leads, state.CurrentRefPoints, settings, QStringLiteral("D1"));
}

}  // namespace vantrel
