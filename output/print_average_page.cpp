#include "output/print_average_page.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/beat_averaging.h"
#include "core/fixed_fields.h"
#include "core/signal_helpers.h"
#include "output/print_page27.h"
#include "core/program_profile.h"
#include "core/settings.h"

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

// The parallel-port program's version of the page.
bool FromSlopeBeats(const AppState& state) { return state.Profile().printing.averagedPageFromSlopeBeats; }

// The strips' rows: y0 = 2 (step − 1) × H / 27 (28 in the parallel-port
// program), labels at (2 step − 1) × H / 28.
int StripY0(const PrintPage& page, int step) {
  return MulDiv(2 * (step - 1), page.H, FromSlopeBeats(page.state) ? 28 : 27);
}

// The strip's correction: the mean of samples 100..2900 subtracted (signed);
// or the baseline step over the minimum of the page's window PageOffset + 110
// .. PageOffset + 2490, held inside the lead, so nothing is below 0.
CorrectedLead CorrectStrip(const AppState& state, const LeadSamples& copy) {
  if (FromSlopeBeats(state)) {
    const int from = PrintedPageOffset(state.PageOffset);
    return BaselineStep(copy, MinInWindow(copy, from + 100, from + 2500), false);
  }
  int64_t sum = 0;
  for (int i = 100; i <= 2900; ++i) sum += copy[i];
  const int base = static_cast<int>(sum / 2800);
  CorrectedLead v;
  for (int i = 0; i < kLeadSamples; ++i) v[i] = int(copy[i]) - base;
  return v;
}

void PrintLeadStrip(PrintPage& page, int step) {
  AppState& state = page.state;
  LeadSamples copy = PageLeadCopy(state.LeadBuffers, step);
  if (state.PageOffset > 1500) state.PageOffset = 0;
  FilterLead(copy, step, state.settings.Filter);
  const CorrectedLead v = CorrectStrip(state, copy);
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
  // Samples 0..250 corrected and 7..250 drawn; 0..150 and 7..150 in the
  // parallel-port program.
  const int last = FromSlopeBeats(state) ? 150 : 250;
  BaselineStepInPlace(aux, MinInWindow(aux, 10, 150), true, last);
  CorrectedLead t;
  std::copy(aux.begin(), aux.end(), t.begin());
  const int k2 = PageAmplitudeDivisor(state.settings, kCompressedAmplitudeFactor);
  const int x0 = page.W / 2;
  UseSignalPen(page, state.settings.PrinterSignal);
  DrawTrace(page, x0, MulDiv(25, page.H, 28), t, 0, 7, last, k2,
            [&](int k) { return x0 + MulDiv(k, page.W, kStripTimeDivisor); });
}

int BeatX0(const PrintPage& page, int lead) { return (1 + 4 * BeatColumn(lead)) * (page.W / 32); }

// The averaged beat as one polyline: a lead-in point (x0, y of cell first),
// then cells first..last at x0 + j × W / 3300.
void DrawBeat(PrintPage& page, int lead, const BeatSamples& beat, int first, int last, ColorValue color) {
  const int k = PageAmplitudeDivisor(page.state.settings, kNormalAmplitudeFactor);
  const int x0 = BeatX0(page, lead);
  const int y0 = BeatY0(page, BeatRow(lead));
  std::vector<QPoint> points;
  points.reserve(static_cast<size_t>(last - first + 2));
  points.emplace_back(x0, y0 + MulDiv(page.H, beat[first], k));
  for (int j = first; j <= last; ++j) points.emplace_back(x0 + MulDiv(j, page.W, kBeatTimeDivisor), y0 + MulDiv(page.H, beat[j], k));
  UseSignalPen(page, color);
  page.canvas.Polyline(points);
}

// The report block, legend, the stored user (all 80 characters) and footer.
void PrintAverageText(PrintPage& page) {
  const int x = page.W / 25;
  for (int b = 0; b < page.report.size(); ++b) page.canvas.TextOut(x, page.ReportLineY(20, b), page.report[b]);
  DrawLegendAndUser(page, x, FixedFieldToString(page.state.EcgHeader.HeaderLines[10]));
  DrawFooter(page, MulDiv(3, page.W, 4));
}

// The beats of the shared page: up to 17 of RPeaks by the heart rate's window.
void PrintRPeakBeats(PrintPage& page, ColorValue color) {
  // The detector's result is the same for every lead; it runs once.
  const int heartRate = DetectStateHeartRate(page.state);
  for (int lead = 1; lead <= 12; ++lead) {
    page.Progress(16 + lead);
    PrintBeatAvEcg(page, lead, heartRate, color);
  }
}

// The parallel-port program's beats: the slope-curve detector refills
// AverageRPeaks once; its first four places that hold a beat are averaged.
void PrintSlopeBeats(PrintPage& page, ColorValue color) {
  AppState& s = page.state;
  // The recordings on file are whole 10-second records: the detector's
  // generation 1 and 2 numbers.
  DetectBeats(s.LeadBuffers, 1, s.AverageRPeaks);
  const SlopeBeatList beats = SlopeBeatsToAverage(s.AverageRPeaks, kSlopeBeatPlacesAveraged);
  for (int lead = 1; lead <= 12; ++lead) {
    page.Progress(16 + lead);
    PrintSlopeBeatAvEcg(page, lead, beats, color);
  }
  const QString note = SlopeBeatNote(beats.count);
  if (!note.isEmpty()) page.canvas.TextOut(page.W / 25, page.ReportLineY(19, 0), note);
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
  DrawBeat(page, lead, beat, 65 - window.before, window.after + 60, color);
}

int SlopeBeatLength(int qrsOnset, int tEnd, const SlopeBeatList& beats) {
  // 64-bit: the points come from the file as they are.
  int64_t n = int64_t(tEnd) - qrsOnset + 72;
  if (n < 115) n = 125;
  n = std::min<int64_t>(n, kBeatSamples - 1);
  for (int b = 0; b < beats.count; ++b) {
    n = std::min<int64_t>(n, int64_t(kLeadSamples) + kBeatSamplesBeforeR - beats.rPeaks[size_t(b)]);
  }
  return static_cast<int>(std::max<int64_t>(n, 1));
}

BeatSamples SlopeAveragedBeat(const LeadSamples& lead, const SlopeBeatList& beats, int n) {
  n = std::clamp(n, 1, kBeatSamples - 1);
  const std::span<const int> starts(beats.rPeaks.data(), size_t(beats.count));
  // LeadIndex only guards a list made elsewhere: SlopeBeatLength keeps a
  // detected beat's samples inside the lead.
  BeatSamples beat = AverageBeatSamples([&](int i) { return lead[size_t(LeadIndex(i))]; }, starts, n);
  std::fill(beat.begin() + n, beat.end(), beat[size_t(n - 1)]);
  return beat;
}

void PrintSlopeBeatAvEcg(PrintPage& page, int lead, const SlopeBeatList& beats, ColorValue color) {
  if (beats.count == 0) return;
  AppState& state = page.state;
  const int n = SlopeBeatLength(state.EcgHeader.RefPoints[2], state.EcgHeader.RefPoints[5], beats);
  // The stored buffers, III .. aVF as the loader derived them.
  BeatSamples beat = SlopeAveragedBeat(state.LeadBuffers[lead - 1], beats, n);
  FilterBeat(beat, state.settings.Filter, kSlopeBeatJumpLimit);
  // From 52 samples before the beats on.
  DrawBeat(page, lead, beat, 8, std::max(n, 8), color);
}

QString SlopeBeatNote(int found) {
  if (found >= kSlopeBeatPlacesAveraged) return {};
  if (found <= 0) return QStringLiteral("No beat found: no averaged beats");
  return QStringLiteral("Averaged beats: %1 of %2 beats found").arg(found).arg(kSlopeBeatPlacesAveraged);
}

void PrintAverageEcgPage(AppState& state, PrinterService& printer, const PrintProgress& progress) {
  const int colorCount = printer.ColorCount();
  RunPrintJob(state, printer, progress, [colorCount](PrintPage& page) {
    PrintGridAvEcg(page);
    for (int i = 1; i <= 14; ++i) {
      page.Progress(i + 2);
      PrintStripAvEcg(page, i);
    }
    const ColorValue color = AveragedBeatColor(colorCount, page.state.settings.PrinterSignal);
    if (FromSlopeBeats(page.state)) {
      PrintSlopeBeats(page, color);
    } else {
      PrintRPeakBeats(page, color);
    }
    PrintAverageText(page);
  });
}

}  // namespace vantrel
