#include "output/print_average_page.h"

#include "core/beat_averaging.h"
#include "core/fixed_fields.h"
#include "core/signal_helpers.h"

namespace vantrel {

namespace {

constexpr int kStripTimeDivisor = 6600;
constexpr int kBeatTimeDivisor = 3300;
// R peaks nearer the end than this leave no room for 240 samples after
// R − 60.
constexpr int kBeatRLimit = 2750;

// The beats' matrix: lead 1..12 in column m (1, 5, 9, 13 of W / 32) and row
// (H / 25, 11 × H / 50, 21 × H / 50); labels at ((2c + 1) × W / 16, rows of
// H / 52, 5 × H / 26, 9 × H / 26).
int BeatColumn(int lead) { return (lead - 1) / 3; }
int BeatRow(int lead) { return (lead - 1) % 3; }

int BeatY0(const PrintPage& page, int row) {
  switch (row) {
    case 0: return page.H / 25;
    case 1: return MulDiv(11, page.H, 50);
    default: return MulDiv(21, page.H, 50);
  }
}

int BeatLabelY(const PrintPage& page, int row) { return row == 0 ? page.H / 52 : MulDiv(4 * row + 1, page.H, 26); }

// The strips' rows: y0 = 2 (step − 1) × H / 27, labels at (2 step − 1) × H / 28.
int StripY0(const PrintPage& page, int step) { return MulDiv(2 * (step - 1), page.H, 27); }

void PrintLeadStrip(PrintPage& page, int step) {
  AppState& state = page.state;
  LeadSamples copy = PageLeadCopy(state.LeadBuffers, step);
  if (state.PageOffset > 1500) state.PageOffset = 0;
  FilterLead(copy, step, state.settings.Filter);
  int64_t sum = 0;
  for (int i = 100; i <= 2900; ++i) sum += copy[i];
  const int base = static_cast<int>(sum / 2800);
  CorrectedLead v;
  for (int i = 0; i < kLeadSamples; ++i) v[i] = int(copy[i]) - base;
  const int k2 = PageAmplitudeDivisor(state.settings, kCompressedAmplitudeFactor);
  const int x0 = page.W / 2;
  UseSignalPen(page, state.settings.PrinterSignal);
  // A move to (W / 2, y of sample 7), then lines to samples 8..2992.
  const int y0 = StripY0(page, step) + page.H / 30;
  std::vector<QPoint> points;
  points.reserve(2986);
  points.emplace_back(x0, y0 + MulDiv(page.H, v[7], k2));
  for (int i = 8; i <= 2992; ++i) points.emplace_back(x0 + MulDiv(i, page.W, kStripTimeDivisor), y0 + MulDiv(page.H, v[i], k2));
  page.canvas.Polyline(points);
}

void PrintAuxStrip(PrintPage& page) {
  AppState& state = page.state;
  LeadSamples& aux = state.LeadBuffers[kLeadAux];
  BaselineStepInPlace(aux, MinInWindow(aux, 10, 150), true, 250);
  CorrectedLead t;
  std::copy(aux.begin(), aux.end(), t.begin());
  const int k2 = PageAmplitudeDivisor(state.settings, kCompressedAmplitudeFactor);
  const int x0 = page.W / 2;
  UseSignalPen(page, state.settings.PrinterSignal);
  DrawTrace(page, x0, MulDiv(25, page.H, 28), t, 0, 7, 250, k2,
            [&](int k) { return x0 + MulDiv(k, page.W, kStripTimeDivisor); });
}

}  // namespace

ColorValue AveragedBeatColor(int printerColorCount, ColorValue printerSignal) {
  return printerColorCount > 2 ? printerSignal : clBlack;
}

void PrintGridAvEcg(PrintPage& page) {
  Canvas& canvas = page.canvas;
  const Settings& s = page.state.settings;
  canvas.SetPenColor(s.PrinterGrid);
  canvas.SetPenWidth(2 * s.PrinterGridPen);
  canvas.MoveTo(page.W / 2, 0);
  canvas.LineTo(page.W / 2, page.H);
  DrawDotGrid(page, 200, true);
  for (int lead = 1; lead <= 12; ++lead) {
    canvas.TextOut(MulDiv(2 * BeatColumn(lead) + 1, page.W, 16), BeatLabelY(page, BeatRow(lead)), LeadShortName(lead));
  }
  for (int step = 1; step <= 12; ++step) {
    canvas.TextOut(MulDiv(29, page.W, 30), MulDiv(2 * step - 1, page.H, 28), LeadShortName(step));
  }
}

void PrintStripAvEcg(PrintPage& page, int step) {
  if (step >= 1 && step <= 12) {
    PrintLeadStrip(page, step);
  } else if (step == 13) {
    PrintAuxStrip(page);
  }
}

void PrintBeatAvEcg(PrintPage& page, int lead, int heartRate, ColorValue color) {
  AppState& state = page.state;
  const AveragingWindow window = AveragingWindowFor(heartRate);
  // The stored buffers, III .. aVF as the loader derived them.
  const LeadSamples& x = state.LeadBuffers[lead - 1];
  BeatSamples beat = AverageBeatSamples([&](int n) { return x[n]; },
                                        BeatsToAverage(state.RPeaks, kBeatRLimit).Peaks(), kBeatSamples);
  FilterBeat(beat, state.settings.Filter);
  const int k = PageAmplitudeDivisor(state.settings, kNormalAmplitudeFactor);
  const int x0 = (1 + 4 * BeatColumn(lead)) * (page.W / 32);
  const int y0 = BeatY0(page, BeatRow(lead));
  const int first = 65 - window.before;
  const int last = window.after + 60;
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(last - first + 2));
  points.emplace_back(x0, y0 + MulDiv(page.H, beat[first], k));
  for (int j = first; j <= last; ++j) points.emplace_back(x0 + MulDiv(j, page.W, kBeatTimeDivisor), y0 + MulDiv(page.H, beat[j], k));
  UseSignalPen(page, color);
  page.canvas.Polyline(points);
}

void PrintAverageEcgPage(AppState& state, PrinterService& printer, const PrintProgress& progress) {
  const int colorCount = printer.ColorCount();
  RunPrintJob(state, printer, progress, [colorCount](PrintPage& page) {
    AppState& s = page.state;
    PrintGridAvEcg(page);
    for (int i = 1; i <= 14; ++i) {
      page.Progress(i + 2);
      PrintStripAvEcg(page, i);
    }
    // The detector's result is the same for every lead; it runs once.
    const int heartRate = DetectStateHeartRate(s);
    const ColorValue color = AveragedBeatColor(colorCount, s.settings.PrinterSignal);
    for (int lead = 1; lead <= 12; ++lead) {
      page.Progress(16 + lead);
      PrintBeatAvEcg(page, lead, heartRate, color);
    }
    const int x = page.W / 25;
    for (int b = 0; b < page.report.size(); ++b) page.canvas.TextOut(x, page.ReportLineY(20, b), page.report[b]);
    // Line 11 as stored, all 80 characters.
    DrawLegendAndUser(page, x, FixedFieldToString(s.EcgHeader.HeaderLines[10]));
    DrawFooter(page, MulDiv(3, page.W, 4));
  });
}

}  // namespace vantrel
