#include "output/pdf_long_pages.h"

#include <QFileInfo>

#include "platform/errors.h"
#include "platform/font_style.h"
#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "output/long_record_traces.h"
#include "output/page_footer.h"
#include "output/page_traces.h"
#include "output/pdf_page_parts.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// The grid: vertical lines every 6720 / 75 units down to the footer band,
// horizontal ones every 4800 / 60 across the page.
constexpr int kGridColumns = 75;
constexpr int kGridRows = 60;
constexpr int kFooterBandTop = 4560;

constexpr int kLabelSize = 90;
constexpr int kFooterSize = 55;

// Condensed rows: row r (1..10) at r × 369 + 80; 3000 samples a strip.
constexpr int kCondensRowPitch = 369;
constexpr int kCondensRowTop = 80;
constexpr int kCondensRows = 10;
constexpr int kCondensStrips = 3;
constexpr int kCondensStripSamples = 3000;
constexpr int kCondensGainFactor = 2400;

// Averaged beats: column of lead l (1..12) at 268 × (2l − 1), row r (0..7)
// at 400 + 480 × r, cell j at j × 6720 / 3750.
constexpr int kAverageColumnStep = 268;
constexpr int kAverageRowTop = 400;
constexpr int kAverageRowPitch = 480;
constexpr int kAverageCellDivisor = 3750;

const char* const kLeadLabels[12] = {"D1", "D2", "D3", "AVR", "AVL", "AVF", "V1", "V2", "V3", "V4", "V5", "V6"};

void Segment(PdfWriter& writer, int x1, int y1, int x2, int y2) {
  writer.MoveTo(x1, y1);
  writer.LineTo(x2, y2);
}

// Grid, white footer band outlined in the grid colour, then black text in
// Arial italic 90.
void DrawPageFrame(PdfWriter& writer, const PdfSettings& settings) {
  const int W = writer.PageWidth();
  const int H = writer.PageHeight();
  writer.SetStrokeColor(PdfColorOf(settings.PDFGridcolor));
  writer.SetLineWidth(settings.PDFGridpen);
  for (int x = 0; x < W; x += W / kGridColumns) Segment(writer, x, 0, x, kFooterBandTop);
  writer.Stroke();
  for (int y = 0; y < H; y += H / kGridRows) Segment(writer, 0, y, W, y);
  writer.Stroke();
  writer.SetFillColor(kPdfWhite);
  writer.Rectangle(0, kFooterBandTop, W, H);
  writer.FillStroke();
  writer.SetFillAndStrokeColor(kPdfBlack);
  writer.SetFont(QStringLiteral("Arial"), kFontItalic, kLabelSize);
}

// The patient line: name and first name trimmed, birth date and number as
// stored.
QString PatientLine(const EcgHeaderData& header) {
  return FixedFieldToTrimmedString(header.PatientName) + QLatin1Char(' ') +
         FixedFieldToTrimmedString(header.PatientFirstName) + QStringLiteral("  ") +
         FixedFieldToString(header.PatientBirthDate) + QStringLiteral("  ") + FixedFieldToString(header.PatientNumber);
}

// The scale legend and the user above the footer, then the footer link in
// size 55, and size 90 again.
void DrawPageFooter(PdfWriter& writer, const AppState& state) {
  writer.TextOut(672, 4533, QStringLiteral("5 mm / div  5 div / sec"));
  PdfTextLine(writer, 672, 4666, state.settings.CurrentUser);
  writer.Stroke();
  writer.SetFont(QStringLiteral("Arial"), kFontItalic, kFooterSize);
  writer.TextOut(4480, 4666, PageFooterText());
  writer.SetFont(QStringLiteral("Arial"), kFontItalic, kLabelSize);
}

void Restart(const LongPdfProgress& progress, int maximum) {
  if (progress.restart) progress.restart(maximum);
}
void Step(const LongPdfProgress& progress) {
  if (progress.step) progress.step();
}

// Loads record `record` of the recording as the current one. A record the
// file no longer holds leaves record 0 loaded (the loader's rule), and
// RecordIndex then names it too.
bool LoadRecord(AppState& state, int record) {
  state.RecordIndex = record;
  if (LoadEcgRecord(state, RecordRead::ToAct)) return true;
  state.RecordIndex = 0;
  return false;
}

// One strip of the loaded record into the page's path (stroked by the
// caller): samples 1 .. 2999, the strip's minimum taken off as page units.
void AddCondensStrip(PdfWriter& writer, const AppState& state, int lead, int strip, int row, int gain) {
  const int x0 = kPdfCondensLeft + (strip - 1) * kPdfCondensStripWidth;
  const int y0 = row * kCondensRowPitch + kCondensRowTop;
  const int leadIndex = lead >= 0 && lead < 12 ? lead : int(kLeadII);
  const CondensedStrip s = PrepareCondensedStrip(state.LeadBuffers[static_cast<size_t>(leadIndex)], state.settings.Filter);
  const auto y = [&](int i) { return MulDiv(s.samples[static_cast<size_t>(i)], 4800, gain) + y0 - s.minimum; };
  writer.MoveTo(x0, y(1));
  for (int i = 2; i < kCondensStripSamples; ++i) {
    writer.LineTo(x0 + MulDiv(i, kPdfCondensStripWidth, kCondensStripSamples), y(i));
  }
}

}  // namespace

QString PdfCondensTitle(int lead) {
  if (lead < 0 || lead >= 12) return QString();
  return QStringLiteral("CONDENS  ") + QLatin1String(kLeadLabels[lead]);
}

void DrawPdfCondensPage(PdfWriter& writer, AppState& state, const PdfSettings& settings, int lead,
                        const LongRecordPage& page, const LongPdfProgress& progress) {
  // A gain or divisor below 1 counts as the default: never a division by 0.
  const int gain = PageAmplitudeDivisor(state.settings, kCondensGainFactor);
  DrawPageFrame(writer, settings);

  const QString title = PdfCondensTitle(lead);
  if (!title.isEmpty()) writer.TextOut(3360, 10, title);
  static constexpr int kMinuteLabelY[5] = {553, 1440, 2160, 2880, 3600};
  for (int k = 1; k <= 5; ++k) writer.TextOut(84, kMinuteLabelY[k - 1], QStringLiteral("MIN %1").arg(5 * page.number + k));
  writer.TextOut(67, 133, PatientLine(state.EcgHeader));
  DrawPageFooter(writer, state);

  writer.SetStrokeColor(PdfColorOf(settings.PDFSignalcolor));
  writer.SetLineWidth(settings.PDFSignalpen);
  Restart(progress, state.PageCount / 6);
  for (int i = 0; i < kCondensRows; ++i) {
    for (int s = 1; s <= kCondensStrips; ++s) {
      const int slot = kCondensStrips * i + (s - 1);
      if (slot >= page.recordCount) continue;
      // A record that does not load leaves its strip empty.
      if (!LoadRecord(state, page.firstRecord + slot)) continue;
      Step(progress);
      AddCondensStrip(writer, state, lead, s, i + 1, gain);
    }
  }
  // The strips of a page are one path.
  writer.Stroke();
}

void DrawPdfAveragePage(PdfWriter& writer, AppState& state, const PdfSettings& settings, const LongRecordPage& page,
                        const LongPdfProgress& progress) {
  DrawPageFrame(writer, settings);
  for (int l = 1; l <= 12; ++l) writer.TextOut(280 + 560 * (l - 1), 10, QLatin1String(kLeadLabels[l - 1]));
  writer.TextOut(84, 240, QStringLiteral("MIN:"));
  for (int r = 0; r < kAveragedRowsPerPage; ++r) {
    writer.TextOut(84, kAverageRowPitch * (r + 1), QString::number(8 * (page.number - 1) + r + 1));
  }
  writer.TextOut(67, 4266, PatientLine(state.EcgHeader));
  DrawPageFooter(writer, state);

  Restart(progress, state.PageCount / 6);
  const std::vector<int> rows = AveragedRowRecords(page);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!LoadRecord(state, rows[r])) break;
    const int y0 = kAverageRowTop + kAverageRowPitch * static_cast<int>(r);
    for (int l = 1; l <= 12; ++l) {
      Step(progress);
      const LongRecordBeat beat = AverageLongRecordBeat(state, l - 1);
      const int x0 = kAverageColumnStep * (2 * l - 1);
      const int first = 65 - beat.window.before;
      const int last = beat.window.after + 60;
      writer.SetStrokeColor(PdfColorOf(settings.PDFSignalcolor));
      writer.SetLineWidth(settings.PDFSignalpen);
      writer.MoveTo(x0, beat.cells[static_cast<size_t>(first)] + y0);
      for (int j = first; j <= last; ++j) {
        writer.LineTo(x0 + j * writer.PageWidth() / kAverageCellDivisor, beat.cells[static_cast<size_t>(j)] + y0);
      }
      writer.Stroke();
    }
  }
}

const LongRecordLayout& LongPdfPages(LongPdfLayout layout) {
  return layout == LongPdfLayout::Condens ? kCondensedLeadPages : kAveragedBeatPages;
}

QString LongPdfDefaultName(LongPdfLayout layout) {
  return layout == LongPdfLayout::Condens ? QStringLiteral("Condens.pdf") : QStringLiteral("Average.pdf");
}

qint64 RecordingFileSize(const AppState& state) {
  if (state.CurrentEcgFile.isEmpty()) return 0;
  const QString path = state.currentDir.Resolve(state.CurrentEcgFile);
  return path.isEmpty() ? 0 : QFileInfo(path).size();
}

LongRecordPlan PlanLongPdf(const AppState& state, const LongPdfChoice& choice) {
  return PlanLongRecordPages(WholeRecordsOfSize(RecordingFileSize(state)), LongPdfPages(choice.layout), choice.part);
}

PdfExportResult ExportLongPdf(PdfWriter& writer, AppState& state, const PdfSettings& settings,
                              const PdfExportRequest& request, const LongPdfChoice& choice,
                              const LongPdfProgress& progress) {
  return ExportPdf(writer, state.currentDir, request, [&](PdfWriter& w) {
    const LongRecordPlan plan = PlanLongPdf(state, choice);
    if (plan.pages.empty()) throw InOutError(QString::fromLatin1(kNoEcgFoundMessage));
    for (size_t k = 0; k < plan.pages.size(); ++k) {
      if (k > 0) {
        w.NewPage();
        w.SetPageWidth(kPdfPageWidth);
        w.SetPageHeight(kPdfPageHeight);
      }
      if (choice.layout == LongPdfLayout::Condens) {
        DrawPdfCondensPage(w, state, settings, choice.lead, plan.pages[k], progress);
      } else {
        DrawPdfAveragePage(w, state, settings, plan.pages[k], progress);
      }
    }
  });
}

}  // namespace vantrel
