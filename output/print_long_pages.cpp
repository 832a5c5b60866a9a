/*
 * Prints long recordings page by page: averaged-beat pages with one row of twelve leads per chosen
 * record, and condensed pages of the rhythm lead as up to 30 ten-second strips. PrintLongRecording
 * counts whole records from the file size, plans the pages for the chosen part and sends each page
 * through the given page printer inside one print command, so all pages become one document. Each
 * page printer draws inside RunPrintJob without the report. It loads records into the shared
 * AppState one by one, overwriting RecordIndex, LeadBuffers and EcgHeader, and reports progress
 * through the optional begin and step callbacks.
 */
#include "output/print_long_pages.h"

#include <vector>

#include "core/beat_averaging.h"
#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "display/rhythm_strip.h"
#include "output/long_record_traces.h"
#include "output/page_footer.h"
#include "output/pdf_long_pages.h"
#include "output/print_average_page.h"
#include "platform/binary_file.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kSmallFontSize = 8;
constexpr int kLeadsPerRow = 12;

// Averaged beats: the time scale of a cell.
constexpr int kAverageTimeDivisor = 3750;

// Condensed strips: the drawn samples of a 10-second record. The three
// strips of a row take the condensed PDF's proportions: each 2150 / 6720 of
// the page width, the first from W / 25, so the third ends at the page's
// right edge (at a third of the width each, from W / 25, it ran 4 % past it).
constexpr int kCondensRecordSamples = 3000;
// Samples 9..2994 are drawn: the first as the lead-in at x0, the rest at i / 3000 of the strip
// width.
constexpr int kCondensFirstSample = 9;
constexpr int kCondensLastSample = 2994;
// Ten rows of three strips give at most 30 records per page; offsets past recordCount are skipped.
constexpr int kCondensRows = 10;
constexpr int kCondensStrips = 3;

// The user line (line 11 of the header, all 80 characters as stored) and,
// in the small font, the maker's web address beside it.
void DrawUserAndAddress(PrintPage& page, int userX) {
  const int y = MulDiv(34, page.H, 36);
  page.canvas.TextOut(userX, y, FixedFieldToString(page.state.EcgHeader.HeaderLines[10]));
  page.canvas.SetFontSize(kSmallFontSize);
  page.canvas.TextOut(page.W / 2, y, FooterWebAddress());
}

// Both callbacks are optional; an unset one is skipped.
void Begin(const LongPrintProgress& progress, int steps) {
  if (progress.begin) progress.begin(steps);
}

void Step(const LongPrintProgress& progress, int position) {
  if (progress.step) progress.step(position);
}

}  // namespace

qint64 CurrentRecordingSize(const AppState& state) {
  // The file is opened anew on each call only to measure it.
  BinaryFile file(state.currentDir.Resolve(state.CurrentEcgFile), BinaryFile::Mode::Read);
  return file.Size();
}

// --- averaged beats ------------------------------------------------------------

QString AverageMinutesWord(int taal) {
  // Taal 1 and 2 share one word; any value outside 1..4 gives an empty string, and the page then
  // prints no word.
  switch (taal) {
    case 1:
    case 2: return QStringLiteral("MINUTEN");
    case 3: return QStringLiteral("MINUTS");
    case 4: return QStringLiteral("MINUTES");
    default: return {};
  }
}

void PrintGridAverage(PrintPage& page, ColorValue gridColor) {
  DrawDotGrid(page, 200, false, gridColor);
  page.canvas.TextOut(100, 10, QStringLiteral("  AVERAGE"));
  const int y = page.H / 24;
  for (int lead = 1; lead <= kLeadsPerRow; ++lead) {
    // Labels step 2 W / 25: lead 1 at W / 25 and lead 12 at 23 W / 25, matching the beat x0 of
    // PrintBeatAverage.
    page.canvas.TextOut((2 * lead - 1) * (page.W / 25), y, LeadShortName(lead));
  }
}

void PrintBeatAverage(PrintPage& page, int lead, int row, int heartRate, ColorValue color) {
  AppState& state = page.state;
  // Leads outside 1..12 draw nothing, so the index lead − 1 stays in range.
  if (lead < 1 || lead > kLeadsPerRow) return;
  const LongRecordBeat averaged = AverageLongRecordBeatOf(state, lead - 1, heartRate);
  const AveragingWindow& window = averaged.window;
  const BeatSamples& beat = averaged.cells;
  const int k = PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor);
  const int x0 = (page.W / 25) * (2 * lead - 1);
  // Row r sits H / 10 below the previous one, starting from H / 12: row 0 at H / 12, row 9 at H /
  // 12 + 9 × (H / 10).
  const int y0 = page.H / 12 + row * (page.H / 10);
  // The drawn cells follow the heart-rate window: before = 45 and after = 200 would draw cells
  // 20..260.
  const int first = 65 - window.before;
  const int last = window.after + 60;
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(last - first + 2));
  points.emplace_back(x0, MulDiv(page.H, beat[first], k) + y0);
  for (int j = first; j <= last; ++j) {
    points.emplace_back(MulDiv(page.W, j, kAverageTimeDivisor) + x0, MulDiv(page.H, beat[j], k) + y0);
  }
  UseSignalPen(page, color);
  page.canvas.Polyline(points);
}

void PrintAveragePage(AppState& state, PrinterService& printer, const LongRecordPage& page,
                      const LongPrintProgress& progress) {
  const int colorCount = printer.ColorCount();
  const std::vector<int> rows = AveragedRowRecords(page);
  RunPrintJob(
      state, printer, {},
      [&](PrintPage& p) {
        const Settings& s = state.settings;
        PrintGridAverage(p, AveragedBeatColor(colorCount, s.PrinterGrid));
        const ColorValue color = AveragedBeatColor(colorCount, s.PrinterSignal);
        // The bar's range is twelve steps per planned row; a record that fails to load ends the
        // loop early, so the bar may stop short.
        Begin(progress, static_cast<int>(rows.size()) * kLeadsPerRow);
        int position = 0;
        const int firstMinute = page.firstRecord / kRecordsPerMinute;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
          state.RecordIndex = rows[static_cast<size_t>(r)];
          // A record the file no longer holds ends the rows; the page is
          // still finished.
          if (!LoadEcgRecord(state, RecordRead::ToAct)) break;
          // One detection a record: every lead of the row averages the same beats.
          const int heartRate = DetectStateHeartRate(state);
          for (int lead = 1; lead <= kLeadsPerRow; ++lead) {
            Step(progress, ++position);
            PrintBeatAverage(p, lead, r, heartRate, color);
          }
          // The minute number goes at (r + 1) tenths of H, counted from the page's first minute:
          // with firstMinute 16, row 0 prints 17.
          p.canvas.TextOut(p.W / 80, MulDiv(p.H, r + 1, 10), QString::number(firstMinute + r + 1));
        }
        const QString word = AverageMinutesWord(s.Taal);
        if (!word.isEmpty()) p.canvas.TextOut(p.W / 50, MulDiv(p.H, 33, 36), word);
        DrawUserAndAddress(p, p.W / 50);
      },
      PageReport::None);
}

// --- condensed lead ------------------------------------------------------------

QString CondensTitle(int lead) {
  const QString name = LeadShortName(lead);
  // A lead with no short name gives no title, and the page then skips it.
  return name.isEmpty() ? QString() : QStringLiteral("CONDENS ") + name;
}

QString CondensPatientLine(const EcgTextBlock& text) {
  return FixedFieldToString(text.PatientName) + QLatin1Char(' ') + FixedFieldToString(text.PatientFirstName) +
         QLatin1Char(' ') + FixedFieldToString(text.PatientBirthDate) + QLatin1Char(' ') +
         FixedFieldToString(text.PatientNumber);
}

void PrintStripCondens(PrintPage& page, int strip, int row, int lead, ColorValue color) {
  AppState& state = page.state;
  const CondensedStrip prepared =
      PrepareCondensedStrip(state.LeadBuffers[lead >= 1 && lead <= kLeadsPerRow ? lead - 1 : kLeadII],
                            state.settings.Filter);
  const LeadSamples& x = prepared.samples;
  const int low = prepared.minimum;
  const int k = PageAmplitudeDivisor(state.settings, kCompressedAmplitudeFactor);
  // The strip width and left edge scale the PDF layout's proportions to this page width, so strip
  // s starts (s − 1) strip widths from W / 25.
  const int stripWidth = MulDiv(page.W, kPdfCondensStripWidth, kPdfPageWidth);
  const int x0 = page.W / 25 + (strip - 1) * stripWidth;
  // The lowest sample and the margin are taken as dots.
  const int y0 = page.H / 60 + row * (page.H / 13) - low + 100;
  std::vector<QPoint> points;
  points.reserve(kCondensLastSample - kCondensFirstSample + 1);
  points.emplace_back(x0, MulDiv(page.H, x[kCondensFirstSample], k) + y0);
  for (int i = kCondensFirstSample + 1; i <= kCondensLastSample; ++i) {
    points.emplace_back(MulDiv(i, stripWidth, kCondensRecordSamples) + x0, MulDiv(page.H, x[i], k) + y0);
  }
  UseSignalPen(page, color);
  page.canvas.Polyline(points);
}

void PrintCondensPage(AppState& state, PrinterService& printer, const LongRecordPage& page,
                      const LongPrintProgress& progress) {
  const int colorCount = printer.ColorCount();
  const int lead = StoredRhythmLead();
  RunPrintJob(
      state, printer, {},
      [&](PrintPage& p) {
        Begin(progress, page.recordCount);
        const QString title = CondensTitle(lead);
        if (!title.isEmpty()) p.canvas.TextOut(p.W / 2, 10, title);
        const int firstMinute = page.firstRecord / kRecordsPerMinute;
        // The five minute labels at (2k − 1) × H / 13 sit near the tops of rows 0, 2, 4, 6 and 8,
        // one label per two rows.
        for (int k = 1; k <= 5; ++k) {
          p.canvas.TextOut(p.W / 80, MulDiv(p.H, 2 * k - 1, 13), QStringLiteral("MIN %1").arg(firstMinute + k));
        }
        const ColorValue color = AveragedBeatColor(colorCount, state.settings.PrinterSignal);
        int position = 0;
        for (int i = 0; i < kCondensRows; ++i) {
          for (int s = 1; s <= kCondensStrips; ++s) {
            // Records run left to right, then down: row i = 2 and strip s = 3 give offset 8, which
            // is record firstRecord + 8.
            const int offset = kCondensStrips * i + s - 1;
            if (offset >= page.recordCount) continue;
            state.RecordIndex = page.firstRecord + offset;
            // A record that does not load leaves its strip empty.
            if (!LoadEcgRecord(state, RecordRead::ToAct)) continue;
            Step(progress, ++position);
            PrintStripCondens(p, s, i + 1, lead, color);
          }
        }
        // The patient of the records just read, not of whatever was loaded
        // before the page.
        p.canvas.TextOut(p.W / 80, 10, CondensPatientLine(state.EcgHeader));
        DrawUserAndAddress(p, p.W / 50);
      },
      PageReport::None);
}

// --- the print command -------------------------------------------------------

int PrintLongRecording(AppState& state, PrinterService& printer, const LongRecordLayout& layout, int part,
                       LongPagePrinter printPage, const LongPrintProgress& progress) {
  const int records = WholeRecordsOfSize(CurrentRecordingSize(state));
  const LongRecordPlan plan = PlanLongRecordPages(records, layout, part);
  int printed = 0;
  // All pages go inside one command, so the PDF-file printer writes them to a single file; an
  // exception from any page leaves through RunPrintCommand, and no count is returned.
  RunPrintCommand(state, printer, [&] {
    for (const LongRecordPage& page : plan.pages) {
      printPage(state, printer, page, progress);
      // Counted after the page printer returns, so the result is the number of pages sent.
      ++printed;
    }
  });
  return printed;
}

}  // namespace vantrel
