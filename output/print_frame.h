#pragma once
// The frame every printed page shares: the page job around the drawing, the
// dot grid, the signal pen and trace polylines, the report text lines, the
// legend, user and footer lines, and the frontal vector inset. Widget-free:
// the layouts draw on the printer object's canvas (platform/printers.h), so
// tests run them on the recording printer.

#include <algorithm>
#include <functional>
#include <vector>

#include <QPoint>
#include <QStringList>

#include "core/app_state.h"
#include "output/page_traces.h"
#include "platform/canvas.h"
#include "platform/printers.h"

namespace vantrel {

// Sets the print window's progress bar (0..19).
using PrintProgress = std::function<void(int position)>;

// What one page's drawing works with. W and H are the printable page in
// printer dots as the printer reports them while the job is open.
struct PrintPage {
  AppState& state;
  Canvas& canvas;
  int W = 0;
  int H = 0;
  QStringList report;  // the lines of the report file
  PrintProgress progress;

  void Progress(int position) const {
    if (progress) progress(position);
  }
  // The y of report line b (from 0) below the line at base × H / 36: the
  // line step H / 36 is divided first.
  int ReportLineY(int base, int b) const { return MulDiv(base, H, 36) + b * (H / 36); }
};

// One print command: `jobs` sends its page jobs as one command of the
// printer (platform/printers.h), so the PDF-file printer makes one new file
// of all its pages; the user is then told where that file is. An error
// abandons the command (no file) and goes on to the caller; a file that
// cannot be written says that the print was not saved. Inside another
// command it is part of that one.
void RunPrintCommand(AppState& state, PrinterService& printer, const std::function<void()>& jobs);
// What the user is told after a print went to a file: that it was saved as
// that PDF file, by its drive form (C:\print.pdf) and, on a line of its own,
// by its host path when that differs, in language taal (English for another
// value).
QString PrintFileWrittenText(int taal, const QString& path);
// What the user is told when the print's PDF file could not be written
// whole (no part of it is left): that the print was not saved, and why.
QString PrintFileNotWrittenText(int taal, const QString& reason);

// Whether a page shows the protocol window's report (PrintPage::report).
enum class PageReport { Read, None };

// One page job, a print command of its own unless it runs inside one
// (RunPrintCommand): landscape, the canvas font from the printer font settings,
// the report file read (unless `report` is None), the document begun, pen
// width 1, `draw`, the document ended, portrait again. A report that cannot
// be read stops the job before anything is begun; any failure after the
// begin aborts the document, so no job is left open or half sent. Portrait
// is set back in every case, and the error goes on to the caller.
void RunPrintJob(AppState& state, PrinterService& printer, const PrintProgress& progress,
                 const std::function<void(PrintPage&)>& draw, PageReport report = PageReport::Read);

// The dot grid: a cross at (i × W / 280, j × H / 200) for columns 1..280 and
// rows 1..rows, its arms ± 1 dot, ± 4 where (i − 1) and (j − 1) are both
// multiples of 5, ± 8 where both are multiples of 10. With blankLowerLeft the
// points with j > 110 and i < 140 stay blank (the report text goes there).
// Grid colour and pen; progress 1..4 as columns 50, 100, 150 and 200 begin.
void DrawDotGrid(PrintPage& page, int rows, bool blankLowerLeft);
// The same in `color` instead of PrinterGrid.
void DrawDotGrid(PrintPage& page, int rows, bool blankLowerLeft, ColorValue color);

// The trace pen: width PrinterSignalPen, colour `color` (PrinterSignal unless
// a layout says otherwise).
void UseSignalPen(PrintPage& page, ColorValue color);

// A sample index read by a layout, held inside the lead.
inline int LeadIndex(int i) { return std::clamp(i, 0, kLeadSamples - 1); }

// A trace as one polyline: a lead-in point (leadX, y of sample `first`), then
// sample j = first..last at (xOf(j), y0 + H × v[j + offset] / k). The first
// segment thus runs flat to the first sample's own x.
template <class XOf>
void DrawTrace(PrintPage& page, int leadX, int y0, const CorrectedLead& v, int offset, int first, int last, int k,
               XOf xOf) {
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(std::max(0, last - first + 2)));
  points.emplace_back(leadX, y0 + MulDiv(page.H, v[LeadIndex(first + offset)], k));
  for (int j = first; j <= last; ++j) points.emplace_back(xOf(j), y0 + MulDiv(page.H, v[LeadIndex(j + offset)], k));
  page.canvas.Polyline(points);
}

// The filter legend at (x, 33 × H / 36) and the user line at (x, 34 × H / 36).
void DrawLegendAndUser(PrintPage& page, int x, const QString& user);
// Font size 8, then the footer at (x, 35 × H / 36).
void DrawFooter(PrintPage& page, int x);
// "FRONTAL VECTOR" at (4 × W / 5, 15 × H / 20) and the colour legend at
// (4 × W / 5, 35 × H / 36).
void DrawVectorCaption(PrintPage& page);

// Step 1 of the vector inset: leads I and aVF in LeadBuffers themselves are
// treated by FilterLead (channel codes 1 and 6). They stay so afterwards.
void FilterVectorLeads(AppState& state);
// The rest of the inset: the axes around (7 × W / 8, 17 × H / 20) with arms
// of H / 12 in the grid colour at twice the grid pen, "AVF" and "D1", then
// the QRS loop in red and the T loop in blue from the reference points. The
// points are held inside the lead; an end before its onset draws no loop.
void DrawVectorInset(PrintPage& page);

}  // namespace vantrel
