/*
 * Prints a 10-second record on two pages, each its own print job inside one print command. Page 1
 * traces leads I .. aVF and page 2 traces V1 .. V6; each page then adds the auxiliary pulses, the
 * two-column report and the vector step. Each lead step filters a copy of its lead, corrects its
 * baseline to the minimum of samples 100..2500 and draws samples 7..2990 across the width.
 */
#include "output/print_page10.h"

#include "core/signal_helpers.h"
#include "output/print_page5.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kTimeDivisor = 3360;
constexpr int kFirstSample = 7;
constexpr int kLastSample = 2990;  // 2984 samples, 9.95 seconds

// Row k's origin is 3k/26 of H; with H = 2600, row 5 lies at 1500.
int RowY(const PrintPage& page, int row) { return MulDiv(3 * row, page.H, 26); }

}  // namespace

void PrintGrid12(PrintPage& page, int printPage) {
  DrawDotGrid(page, 140, false);
  const int first = printPage == 2 ? 7 : 1;
  for (int row = 0; row < 6; ++row) page.canvas.TextOut(page.W / 2, RowY(page, row), LeadShortName(first + row));
}

void PrintLead12(PrintPage& page, int step) {
  AppState& state = page.state;
  // Reset before any branch, so either page leaves PageOffset at 0 whatever the step.
  state.PageOffset = 0;
  if (step == 13) {
    PrintAuxPulses(page, 0);
    return;
  }
  if (step < 1 || step > 12) return;
  LeadSamples copy = PageLeadCopy(state.LeadBuffers, step);
  FilterLead(copy, step, state.settings.Filter);
  const CorrectedLead v = BaselineStep(copy, MinInWindow(copy, 100, 2500), false);
  const int k = PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor);
  const int x0 = page.W / 30;
  // (step − 1) % 6 puts step 7 (V1) back on row 0, so page 2 reuses page 1's six rows.
  const int y0 = RowY(page, (step - 1) % 6) + page.H / 30;
  UseSignalPen(page, state.settings.PrinterSignal);
  DrawTrace(page, x0, y0, v, 0, kFirstSample, kLastSample, k,
            [&](int j) { return x0 + MulDiv(j, page.W, kTimeDivisor); });
}

void PrintVector12(PrintPage& page, int printPage) {
  FilterVectorLeads(page.state);
  if (printPage != 1) return;
  DrawVectorCaption(page);
  DrawVectorInset(page);
}

void PrintEcgPages10(AppState& state, PrinterService& printer, const PrintProgress& progress) {
  // Two jobs of one page each, one print command (one file on the PDF-file printer).
  RunPrintCommand(state, printer, [&] {
    RunPrintJob(state, printer, progress, [](PrintPage& page) {
      PrintGrid12(page, 1);
      for (int n = 1; n <= 6; ++n) {
        page.Progress(n + 4);
        PrintLead12(page, n);
      }
      PrintLead12(page, 13);
      PrintTwoColumnText(page);
      PrintVector12(page, 1);
    });
    RunPrintJob(state, printer, progress, [](PrintPage& page) {
      PrintGrid12(page, 2);
      // Steps 13 and 14 advance the bar too; 13 adds the auxiliary pulses on this page, and 14
      // draws nothing.
      for (int n = 7; n <= 14; ++n) {
        page.Progress(n + 4);
        PrintLead12(page, n);
      }
      PrintTwoColumnText(page);
      PrintVector12(page, 2);
    });
  });
}

}  // namespace vantrel
