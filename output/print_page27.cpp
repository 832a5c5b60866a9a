#include "output/print_page27.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/signal_helpers.h"
#include "output/page_report.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kTimeDivisor = 3360;        // 25 mm/s
constexpr int kRhythmTimeDivisor = 6720;  // half speed
constexpr int kFirstSample = 7;
constexpr int kLastLeadSample = 822;      // 816 samples, 2.72 seconds
constexpr int kLastRhythmSample = 2990;
constexpr int kAuxCorrectedSamples = 1125;

struct MatrixCell {
  int column;  // x0 = column × W / 4, the first column at 1 dot; label x = (2 column + 1) × W / 8
  int row20;   // y0 = row20 × H / 20
};

// Steps 1..12: I, II, III, aVR, aVL, aVF, V1..V6. The third row lies at
// 7 / 20 in the first two columns and at 8 / 20 in the last two.
constexpr MatrixCell kMatrix[12] = {
    {0, 0}, {0, 4}, {0, 7}, {1, 0}, {1, 4}, {1, 7}, {2, 0}, {2, 4}, {2, 8}, {3, 0}, {3, 4}, {3, 8},
};

int ColumnX(const PrintPage& page, int column) { return column == 0 ? 1 : MulDiv(column, page.W, 4); }

// The label's y: the top row's labels stand 20 dots below the page top.
int LabelY(const PrintPage& page, int row20) { return row20 == 0 ? 20 : MulDiv(row20, page.H, 20); }

// The lead steps' page offset, lowered in the shared state as the page does.
int LowerPageOffset(AppState& state) {
  if (state.PageOffset > 1500) state.PageOffset = 1500;
  return PrintedPageOffset(state.PageOffset);
}

void PrintMatrixLead(PrintPage& page, int step) {
  AppState& state = page.state;
  const MatrixCell& cell = kMatrix[step - 1];
  LeadSamples copy = PageLeadCopy(state.LeadBuffers, step);
  const int offset = LowerPageOffset(state);
  FilterLead(copy, step, state.settings.Filter);
  const CorrectedLead v = BaselineStep(copy, MinInWindow(copy, offset, offset + 750), false);
  const int k = PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor);
  const int x0 = ColumnX(page, cell.column);
  const int y0 = MulDiv(cell.row20, page.H, 20) + page.H / 30;
  UseSignalPen(page, state.settings.PrinterSignal);
  DrawTrace(page, x0, y0, v, offset, kFirstSample, kLastLeadSample, k,
            [&](int j) { return x0 + MulDiv(j, page.W, kTimeDivisor); });
}

void PrintAuxChannel(PrintPage& page) {
  AppState& state = page.state;
  LeadSamples& aux = state.LeadBuffers[kLeadAux];
  FilterLead(aux, 14, state.settings.Filter);
  BaselineStepInPlace(aux, MinInWindow(aux, 10, 750), true, kAuxCorrectedSamples);
  CorrectedLead v;
  std::copy(aux.begin(), aux.end(), v.begin());
  const int k = PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor);
  const int x0 = page.W / 2;
  UseSignalPen(page, state.settings.PrinterSignal);
  DrawTrace(page, x0, MulDiv(17, page.H, 20), v, 0, kFirstSample, kLastLeadSample, k,
            [&](int j) { return x0 + MulDiv(j, page.W, kTimeDivisor); });
}

void PrintRhythmStrip(PrintPage& page) {
  AppState& state = page.state;
  // As stored: the loaded record's derived leads, not derived again.
  LeadSamples copy = state.LeadBuffers[RhythmStripLead(state.settings.PrintRythme) - 1];
  FilterLead(copy, 15, state.settings.Filter);
  const int offset = PrintedPageOffset(state.PageOffset);
  const CorrectedLead v = BaselineStep(copy, MinInWindow(copy, offset, offset + 750), true);
  // Half amplitude: twice the leads' divisor, held to what an int holds (a
  // gain near the settings' limit makes K itself more than half of that).
  const int k2 = static_cast<int>(
      std::min<int64_t>(2 * int64_t(PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor)), INT_MAX));
  const int x0 = page.W / 2;
  UseSignalPen(page, state.settings.PrinterSignal);
  DrawTrace(page, x0, MulDiv(13, page.H, 20), v, 0, kFirstSample, kLastRhythmSample, k2,
            [&](int j) { return x0 + MulDiv(j, page.W, kRhythmTimeDivisor); });
}

}  // namespace

int RhythmStripLead(int printRythme) { return printRythme >= 1 && printRythme <= 12 ? printRythme : 2; }

int PrintedPageOffset(int pageOffset) { return std::clamp(pageOffset, 0, 1500); }

void PrintGrid27(PrintPage& page) {
  DrawDotGrid(page, 200, true);
  Canvas& canvas = page.canvas;
  for (int step = 1; step <= 12; ++step) {
    const MatrixCell& cell = kMatrix[step - 1];
    canvas.TextOut(MulDiv(2 * cell.column + 1, page.W, 8), LabelY(page, cell.row20), LeadShortName(step));
  }
  canvas.TextOut(MulDiv(3, page.W, 5), MulDiv(12, page.H, 20), QStringLiteral("RYTHM (1/2)"));
  canvas.TextOut(MulDiv(3, page.W, 5), MulDiv(16, page.H, 20), QStringLiteral("TEST"));
  canvas.TextOut(MulDiv(4, page.W, 5), MulDiv(15, page.H, 20), QStringLiteral("FRONTAL VECTOR"));
}

void PrintLead27(PrintPage& page, int step) {
  if (step >= 1 && step <= 12) {
    PrintMatrixLead(page, step);
  } else if (step == 14) {
    PrintAuxChannel(page);
  } else if (step == 15) {
    PrintRhythmStrip(page);
  }
}

void PrintText27(PrintPage& page) {
  Canvas& canvas = page.canvas;
  const int x = page.W / 50;
  for (int b = 0; b < page.report.size(); ++b) canvas.TextOut(x, page.ReportLineY(20, b), page.report[b]);
  DrawLegendAndUser(page, x, page.state.settings.CurrentUser);
  DrawFooter(page, page.W / 2);
  const QString legend = ColourLegendText(page.state.settings.Taal);
  if (!legend.isEmpty()) canvas.TextOut(MulDiv(4, page.W, 5), MulDiv(35, page.H, 36), legend);
}

void PrintVector27(PrintPage& page) {
  FilterVectorLeads(page.state);
  DrawVectorInset(page);
}

void PrintEcgPage27(AppState& state, PrinterService& printer, const PrintProgress& progress) {
  RunPrintJob(state, printer, progress, [](PrintPage& page) {
    PrintGrid27(page);
    for (int i = 1; i <= 15; ++i) {
      page.Progress(i + 4);
      if (i != 13) PrintLead27(page, i);
    }
    PrintText27(page);
    PrintVector27(page);
  });
}

}  // namespace vantrel
