/*
 * Wraps each page layout in a printer job and supplies the drawing pieces the layouts share.
 * RunPrintJob nests RunPageJob inside RunPrintCommand, so a lone page is its own command, while a
 * caller's RunPrintCommand can gather many pages into one. When the command ends, a written PDF
 * file is announced in the user's language. RunPageJob switches to landscape, sets the font, reads
 * the report lines, opens the document and hands a PrintPage to the layout; on any error it aborts
 * an open document and restores portrait before rethrowing. The grid, pen, legend, footer and
 * vector-inset helpers draw on that page's canvas at positions scaled from W and H.
 */
#include "output/print_frame.h"

#include <QFileInfo>

#include "core/signal_helpers.h"
#include "output/page_report.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr ColorValue kQrsLoopColor = 0x0000FF;  // red
constexpr ColorValue kTLoopColor = 0xFF0000;    // blue
constexpr int kSmallFontSize = 8;

// Draws a plus sign whose arms reach `arm` dots from (x, y) each way; DrawDotGrid passes 1, 4 or
// 8.
void DrawCross(Canvas& canvas, int x, int y, int arm) {
  canvas.MoveTo(x, y - arm);
  canvas.LineTo(x, y + arm);
  canvas.MoveTo(x - arm, y);
  canvas.LineTo(x + arm, y);
}

// One loop: from the centre through the samples onset..end of I and aVF,
// relative to the onset sample, halved toward zero.
void DrawLoop(PrintPage& page, int cx, int cy, int onset, int end) {
  // Both indices are clamped to 0..kLeadSamples − 1 first, so reference points outside the record
  // still draw, and the comparison below sees the clamped values.
  onset = LeadIndex(onset);
  end = LeadIndex(end);
  if (end < onset) return;
  const LeadSamples& one = page.state.LeadBuffers[kLeadI];
  const LeadSamples& avf = page.state.LeadBuffers[kLeadAVF];
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(end - onset + 2));
  points.emplace_back(cx, cy);
  for (int j = onset; j <= end; ++j) {
    points.emplace_back(cx + (int(one[onset]) - int(one[j])) * 3 / 2, cy + (int(avf[onset]) - int(avf[j])) * 3 / 2);
  }
  page.canvas.Polyline(points);
}

// One page job as RunPrintJob describes it, inside the command it is part of.
void RunPageJob(AppState& state, PrinterService& printer, const PrintProgress& progress,
                const std::function<void(PrintPage&)>& draw, PageReport report) {
  const Settings& s = state.settings;
  printer.SetOrientation(PrinterOrientation::Landscape);
  try {
    Canvas& canvas = printer.Canvas();
    CanvasFont font = canvas.Font();
    font.name = s.PrinterFontName;
    font.size = s.PrinterFontSize;
    font.color = s.PrinterFontColor;
    canvas.SetFont(font);
    // ReadReportLines runs before BeginDoc; if it throws, only the outer handler runs.
    PrintPage page{.state = state,
                   .canvas = canvas,
                   .report = report == PageReport::Read ? ReadReportLines(state) : QStringList(),
                   .progress = progress};
    printer.BeginDoc();
    try {
      // W and H are read only after BeginDoc, and the layouts rely on both being set before draw
      // runs.
      page.W = printer.PageWidth();
      page.H = printer.PageHeight();
      canvas.SetPenWidth(1);
      draw(page);
      printer.EndDoc();
    } catch (...) {
      if (printer.Printing()) printer.Abort();
      throw;
    }
  } catch (...) {
    // Portrait is restored here on the error path and after the try on the normal path, so each
    // outcome sets it exactly once.
    printer.SetOrientation(PrinterOrientation::Portrait);
    throw;
  }
  printer.SetOrientation(PrinterOrientation::Portrait);
}

}  // namespace

QString PrintFileWrittenText(int taal, const QString& path) {
  const QString shown = WindowsPathOf(path);
  // The drive form is how the program names its files; a file manager or a
  // PDF viewer of this machine needs the host path, named too where it
  // differs.
  const QString host = QFileInfo(path).absoluteFilePath();
  QString text;
  QString here;
  // Taal 1, 2 and 4 pick Dutch, German and French; 3 and any other value fall to English.
  switch (taal) {
    case 1:
      text = QStringLiteral("De afdruk is bewaard als PDF-bestand:\n%1");
      here = QStringLiteral("Op deze computer: %1");
      break;
    case 2:
      text = QStringLiteral("Der Ausdruck wurde als PDF-Datei gespeichert:\n%1");
      here = QStringLiteral("Auf diesem Computer: %1");
      break;
    case 4:
      text = QStringLiteral("L'impression a été enregistrée dans le fichier PDF :\n%1");
      here = QStringLiteral("Sur cet ordinateur : %1");
      break;
    default:
      text = QStringLiteral("The print was saved as the PDF file:\n%1");
      here = QStringLiteral("On this computer: %1");
      break;
  }
  text = text.arg(shown);
  if (host != shown) text += QStringLiteral("\n") + here.arg(host);
  return text;
}

QString PrintFileNotWrittenText(int taal, const QString& reason) {
  switch (taal) {
    case 1: return QStringLiteral("De afdruk is niet bewaard als PDF-bestand:\n%1").arg(reason);
    case 2: return QStringLiteral("Der Ausdruck wurde nicht als PDF-Datei gespeichert:\n%1").arg(reason);
    case 4: return QStringLiteral("L'impression n'a pas été enregistrée dans un fichier PDF :\n%1").arg(reason);
    default: return QStringLiteral("The print was not saved as a PDF file:\n%1").arg(reason);
  }
}

void RunPrintCommand(AppState& state, PrinterService& printer, const std::function<void()>& jobs) {
  PrintCommand command(printer);
  jobs();
  QString file;
  try {
    // End returns the written file's path, or an empty string when no file was made, in which case
    // no message is shown.
    file = command.End();
  } catch (const PlatformError& e) {
    // Only the PDF-file printer's file can fail here (a full disk).
    throw PlatformError(PrintFileNotWrittenText(state.settings.Taal, e.Message()));
  }
  if (!file.isEmpty()) Dialogs().ShowMessage(PrintFileWrittenText(state.settings.Taal, file));
}

void RunPrintJob(AppState& state, PrinterService& printer, const PrintProgress& progress,
                 const std::function<void(PrintPage&)>& draw, PageReport report) {
  RunPrintCommand(state, printer, [&] { RunPageJob(state, printer, progress, draw, report); });
}

void DrawDotGrid(PrintPage& page, int rows, bool blankLowerLeft) {
  DrawDotGrid(page, rows, blankLowerLeft, page.state.settings.PrinterGrid);
}

void DrawDotGrid(PrintPage& page, int rows, bool blankLowerLeft, ColorValue color) {
  Canvas& canvas = page.canvas;
  const Settings& s = page.state.settings;
  canvas.SetPenColor(color);
  canvas.SetPenWidth(s.PrinterGridPen);
  // Worked marks: column 11, row 21 give i − 1 = 10 and j − 1 = 20, both multiples of 10, so arm
  // 8; column 6, row 11 give 5 and 10, both multiples of 5 only, so arm 4; column 2 gives arm 1.
  for (int i = 1; i <= 280; ++i) {
    // Column 250 would give 5, but it is excluded by i ≤ 200.
    if (i % 50 == 0 && i <= 200) page.Progress(i / 50);
    const int x = MulDiv(i, page.W, 280);
    for (int j = 1; j <= rows; ++j) {
      // Skipping rows above 110 left of column 140 leaves the left half empty below 55 % of the
      // height (110 of 200 rows).
      if (blankLowerLeft && j > 110 && i < 140) continue;
      const int y = MulDiv(j, page.H, 200);
      int arm = 1;
      if ((i - 1) % 10 == 0 && (j - 1) % 10 == 0) {
        arm = 8;
      } else if ((i - 1) % 5 == 0 && (j - 1) % 5 == 0) {
        arm = 4;
      }
      DrawCross(canvas, x, y, arm);
    }
  }
}

void UseSignalPen(PrintPage& page, ColorValue color) {
  page.canvas.SetPenColor(color);
  page.canvas.SetPenWidth(page.state.settings.PrinterSignalPen);
}

void DrawLegendAndUser(PrintPage& page, int x, const QString& user) {
  const Settings& s = page.state.settings;
  page.canvas.TextOut(x, MulDiv(33, page.H, 36), FilterLegendText(s.Filter, s.Taal));
  page.canvas.TextOut(x, MulDiv(34, page.H, 36), user);
}

void DrawFooter(PrintPage& page, int x) {
  // The font size is not restored afterwards.
  page.canvas.SetFontSize(kSmallFontSize);
  page.canvas.TextOut(x, MulDiv(35, page.H, 36), PageFooterText());
}

void DrawVectorCaption(PrintPage& page) {
  page.canvas.TextOut(MulDiv(4, page.W, 5), MulDiv(15, page.H, 20), QStringLiteral("FRONTAL VECTOR"));
  page.canvas.SetFontSize(kSmallFontSize);
  const QString legend = ColourLegendText(page.state.settings.Taal);
  if (!legend.isEmpty()) page.canvas.TextOut(MulDiv(4, page.W, 5), MulDiv(35, page.H, 36), legend);
}

void FilterVectorLeads(AppState& state) {
  FilterLead(state.LeadBuffers[kLeadI], 1, state.settings.Filter);
  FilterLead(state.LeadBuffers[kLeadAVF], 6, state.settings.Filter);
}

void DrawVectorInset(PrintPage& page) {
  Canvas& canvas = page.canvas;
  const Settings& s = page.state.settings;
  const int cx = MulDiv(7, page.W, 8);
  const int cy = MulDiv(17, page.H, 20);
  const int h = page.H / 12;
  canvas.SetPenWidth(2 * s.PrinterGridPen);
  canvas.SetPenColor(s.PrinterGrid);
  canvas.MoveTo(cx - h + 10, cy);
  canvas.LineTo(cx + h, cy);
  canvas.MoveTo(cx, cy - h);
  canvas.LineTo(cx, cy + h);
  canvas.TextOut(cx, cy + h - 10, QStringLiteral("AVF"));
  canvas.TextOut(cx + h - 10, cy, QStringLiteral("D1"));
  const std::array<int32_t, 6>& points = page.state.CurrentRefPoints;
  UseSignalPen(page, kQrsLoopColor);
  DrawLoop(page, cx, cy, points[2], points[3]);
  UseSignalPen(page, kTLoopColor);
  DrawLoop(page, cx, cy, points[4], points[5]);
}

}  // namespace vantrel
