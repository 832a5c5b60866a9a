/*
 * AverageTekenen clears the canvas, draws the optional grid and the twelve lead labels, then for
 * each of the four lead groups reloads the record, reruns heart-rate detection, averages the
 * group's three leads into state.AverageBeats and hands them to NuAverageTekenen to plot.
 * AverageGroupBeats and AverageDivisor are also usable on their own, from any buffers and R-peak
 * list.
 */
#include "display/average_layout.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "core/settings.h"

namespace vantrel {

namespace {

// An empty loadRecord falls back to LoadEcgRecord; the loader's bool result is ignored.
void Reload(AppState& state, const std::function<bool(AppState&)>& loadRecord) {
  if (loadRecord) {
    loadRecord(state);
  } else {
    LoadEcgRecord(state);
  }
}

void Grid(Canvas& canvas, int w, int h, ColorValue color) {
  for (int k = 1; k <= 86; k += 5) {
    canvas.MoveTo(k * w / 90, 0);
    canvas.LineTo(k * w / 90, h);
  }
  for (int k = 1; k <= 76; k += 5) {
    canvas.MoveTo(0, k * h / 80);
    canvas.LineTo(w, k * h / 80);
  }
  for (int i = 1; i <= 90; ++i) {
    if ((i - 1) % 5 == 0) continue;
    for (int j = 1; j <= 80; ++j) {
      if ((j - 1) % 5 == 0) continue;
      const int x = i * w / 90;
      const int y = j * h / 80;
      for (const QPoint p : {QPoint(x, y), QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)}) {
        canvas.SetPixel(p.x(), p.y(), color);
      }
    }
  }
}

// One group's three beats, the span drawn chosen by the heart rate.
void NuAverageTekenen(Canvas& canvas, AppState& state, const ViewOptions& options, int group) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  const AveragingWindow window = AveragingWindowFor(DetectStateHeartRate(state));
  const Settings& s = state.settings;
  canvas.SetPenWidth(s.Pendikte);
  canvas.SetPenColor(s.EcgPenColor);
  canvas.SetPenMode(PenMode::Copy);
  const int d = AverageDivisor(options.viewMagnitude, s.MagnitudeDivisor);
  // Groups 2 and 4 take the right half and groups 3 and 4 are lowered by 2h/5, giving two rows of
  // six leads.
  const int column = group == 2 || group == 4 ? w / 2 : 0;
  // The span runs from 65 − before to 60 + after; with before 40 and after 90 it draws samples 25
  // to 150.
  const int first = 65 - window.before;
  const int last = window.after + 60;
  std::vector<QPoint> points;
  for (int lead = 0; lead < 3; ++lead) {
    const BeatSamples& beat = state.AverageBeats[lead];
    // Each lead takes a sixth of the width and x advances w/1080 per sample, so 180 samples fill
    // one lead column.
    const int x0 = column + lead * w / 6;
    int sum = 0;
    for (int k = 10; k <= 150; ++k) sum += beat[k];
    // The starting height h/8 is moved by the sum of samples 10..150 divided by 140 and then by d.
    int y0 = h / 8 - (sum / 140) / d;
    if (group >= 3) y0 += 2 * h / 5;
    points.clear();
    points.emplace_back(x0 + first * w / 1080, y0 + h * beat[first] / d);
    for (int k = first; k <= last; ++k) points.emplace_back(x0 + k * w / 1080, y0 + h * beat[k] / d);
    canvas.Polyline(points);
    canvas.MoveTo(points.back().x(), points.back().y());
  }
}

}  // namespace

// Any group outside 2..4, such as 0 or 5, gets the limb leads I, II and III.
std::array<int, 3> AverageGroupLeads(int group) {
  switch (group) {
    case 2: return {kLeadAVR, kLeadAVL, kLeadAVF};
    case 3: return {kLeadV1, kLeadV2, kLeadV3};
    case 4: return {kLeadV4, kLeadV5, kLeadV6};
    default: return {kLeadI, kLeadII, kLeadIII};
  }
}

int AverageGroupBeats(const LeadBufferSet& leads, const RPeakList& rPeaks, int group, int filter,
                      GroupBeats& beats) {
  // Only beats with R before kAverageRLimit are kept; the same beat list serves all three leads,
  // and its count is what the function returns.
  const AveragedBeatList averaged = BeatsToAverage(rPeaks, kAverageRLimit);
  const std::array<int, 3> groupLeads = AverageGroupLeads(group);
  for (int k = 0; k < 3; ++k) {
    const LeadSamples& lead = leads[groupLeads[k]];
    beats[k] = AverageBeatSamples([&](int n) { return lead[n]; }, averaged.Peaks(), kAverageSamplesSummed);
    FilterBeat(beats[k], filter);
  }
  return averaged.count;
}

// Computed in 64 bits so the product cannot overflow, then clamped to 1..INT32_MAX; when the
// effective magnitude is 10 and the effective divisor 6, d = 10 × 1200 / 12 = 1000.
int AverageDivisor(int viewMagnitude, int magnitudeDivisor) {
  const int64_t d = int64_t(EffectiveMagnitude(viewMagnitude)) * 1200 /
                    (2 * int64_t(EffectiveMagnitudeDivisor(magnitudeDivisor)));
  return d < 1 ? 1 : static_cast<int>(std::min<int64_t>(d, INT32_MAX));
}

void AverageTekenen(Canvas& canvas, AppState& state, const ViewOptions& options,
                    const std::function<bool(AppState&)>& loadRecord) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  Settings& s = state.settings;
  canvas.SetBrushColor(s.EcgCanvas);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.FillRect(0, 0, w, h);
  canvas.SetPen({s.EcgGridColor, 1, PenStyle::Solid, PenMode::Copy});
  if (options.grid) Grid(canvas, w, h, s.EcgGridColor);

  canvas.SetFontColor(clBlack);
  for (int lead = 1; lead <= 12; ++lead) {
    const int column = (lead - 1) % 6;
    canvas.TextOut((2 * column + 1) * w / 12, lead <= 6 ? h / 10 : h / 2, ViewLeadLabel(lead));
  }

  for (int group = 1; group <= 4; ++group) {
    for (auto& beat : state.AverageBeats) beat.fill(0);
    Reload(state, loadRecord);
    // Run for its effect on state before the R peaks are read next; the returned rate is not used
    // here, and NuAverageTekenen asks for it again.
    DetectStateHeartRate(state);
    AverageGroupBeats(state.LeadBuffers, state.RPeaks, group, s.Filter, state.AverageBeats);
    NuAverageTekenen(canvas, state, options, group);
  }
  Reload(state, loadRecord);
}

}  // namespace vantrel
