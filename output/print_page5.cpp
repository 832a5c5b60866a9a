/*
 * Prints the 5-second page as one job: twelve leads in two columns of six rows, then the auxiliary
 * pulses at every row's end, the report in two columns and the vector inset with its caption. Each
 * lead is filtered on a copy, baseline-corrected to its minimum in a window that follows the page
 * offset, and drawn for samples 7..1500 from that offset. The placement of traces and labels comes
 * from the program profile and is read again wherever it is needed. PrintAuxPulses and
 * PrintTwoColumnText also serve the 10-second pages.
 */
#include "output/print_page5.h"

#include "core/fixed_fields.h"
#include "core/signal_helpers.h"
#include "output/page_report.h"
#include "output/print_page27.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kTimeDivisor = 3360;
constexpr int kFirstSample = 7;
constexpr int kLastSample = 1500;  // 1494 samples, 4.98 seconds
constexpr int kRows = 6;

// Steps 1..6 the left column (I .. aVF), 7..12 the right (V1 .. V6).
int RowOf(int step) { return (step - 1) % kRows; }
bool RightColumn(int step) { return step > kRows; }

// The trace origin of row k: 3 × k / 26 of H.
int RowY(const PrintPage& page, int row) { return MulDiv(3 * row, page.H, 26); }

// Where the program puts the traces below their row and the labels: H / 60
// below, labels in 24ths of H; or (the parallel-port program) H / 30 below,
// each label on its trace's row.
struct Page5Placement {
  int traceOffsetDivisor;
  int labelRowDivisor;
};
Page5Placement PlacementFor(const AppState& state) {
  // {30, 26} puts the trace H/30 below its row and the labels at 3k/26 of H, the same rows as
  // RowY. With {60, 24} and H = 2400, row 1's label sits at 300 and its trace at 277 + 40 = 317.
  if (state.Profile().printing.page5LabelsOnTraceRows) return {30, 26};
  return {60, 24};
}

// The base window of the leads: samples from + 110 .. from + 2490, held
// inside the lead by MinInWindow where it reaches past sample 3000.
int LeadBase(const LeadSamples& x, int from) { return MinInWindow(x, from + 100, from + 2500); }

}  // namespace

void PrintGrid6(PrintPage& page) {
  DrawDotGrid(page, 140, false);
  for (int step = 1; step <= 12; ++step) {
    const int x = RightColumn(step) ? MulDiv(6, page.W, 8) : page.W / 4;
    page.canvas.TextOut(x, MulDiv(3 * RowOf(step), page.H, PlacementFor(page.state).labelRowDivisor),
                        LeadShortName(step));
  }
}

void PrintLead6(PrintPage& page, int step) {
  AppState& state = page.state;
  if (step == 13) {
    PrintAuxPulses(page, PrintedPageOffset(state.PageOffset));
    return;
  }
  if (step < 1 || step > 12) return;
  LeadSamples copy = PageLeadCopy(state.LeadBuffers, step);
  // Lowered in the shared state itself, so PageOffset stays at most 1500 after the page; a
  // negative value is left as it is and only read as 0.
  if (state.PageOffset > 1500) state.PageOffset = 1500;
  const int offset = PrintedPageOffset(state.PageOffset);
  FilterLead(copy, step, state.settings.Filter);
  const CorrectedLead v = BaselineStep(copy, LeadBase(copy, offset), false);
  const int k = PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor);
  // The right column starts at mid-page, so sample 1500 lands at W/2 + 1500W/3360 ≈ 0.95 W.
  const int x0 = RightColumn(step) ? MulDiv(2, page.W, 4) : page.W / 30;
  const int y0 = RowY(page, RowOf(step)) + page.H / PlacementFor(state).traceOffsetDivisor;
  UseSignalPen(page, state.settings.PrinterSignal);
  DrawTrace(page, x0, y0, v, offset, kFirstSample, kLastSample, k,
            [&](int j) { return x0 + MulDiv(j, page.W, kTimeDivisor); });
}

void PrintAuxPulses(PrintPage& page, int baseFrom) {
  AppState& state = page.state;
  LeadSamples copy = state.LeadBuffers[kLeadAux];
  FilterLead(copy, 13, state.settings.Filter);
  const CorrectedLead t = BaselineStep(copy, LeadBase(copy, baseFrom), false);
  const int k = PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor);
  const int half = page.W / 2;
  // The excerpt is placed as if it followed sample 1500: sample 7 lands at W/2 + 1507W/3360 ≈ 0.95
  // W and sample 150 near 0.99 W.
  auto xOf = [&](int j) { return MulDiv(j + 1500, page.W, kTimeDivisor) + half; };
  UseSignalPen(page, state.settings.PrinterSignal);
  for (int row = 0; row < kRows; ++row) {
    // Origins (3k + 1)H/26 lie one 26th of H below each row; the excerpt always reads from offset
    // 0, whatever baseFrom chose for the base.
    DrawTrace(page, xOf(kFirstSample), MulDiv(3 * row + 1, page.H, 26), t, 0, kFirstSample, 150, k, xOf);
  }
}

void PrintTwoColumnText(PrintPage& page) {
  Canvas& canvas = page.canvas;
  const int left = page.W / 25;
  const int right = MulDiv(2, page.W, 5);
  for (int b = 0; b < page.report.size(); ++b) {
    if (b < 9) {
      canvas.TextOut(left, MulDiv(26 + b, page.H, 36), page.report[b]);
    } else {
      canvas.TextOut(right, page.ReportLineY(26, b - 9), page.report[b]);
    }
  }
  DrawLegendAndUser(page, right, FixedFieldToTrimmedString(page.state.EcgHeader.HeaderLines[10]));
  DrawFooter(page, MulDiv(3, page.W, 5));
}

void PrintVector6(PrintPage& page) {
  FilterVectorLeads(page.state);
  DrawVectorCaption(page);
  DrawVectorInset(page);
}

void PrintEcgPage5(AppState& state, PrinterService& printer, const PrintProgress& progress) {
  RunPrintJob(state, printer, progress, [](PrintPage& page) {
    PrintGrid6(page);
    for (int i = 1; i <= 14; ++i) {
      page.Progress(i + 4);
      PrintLead6(page, i);
    }
    PrintTwoColumnText(page);
    PrintVector6(page);
  });
}

}  // namespace vantrel
