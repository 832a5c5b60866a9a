#include "display/rhythm_strip.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/settings.h"
#include "core/signal_helpers.h"
#include "display/vector_loops.h"
#include "display/view_drawing.h"

namespace vantrel {

int StoredRhythmLead() { return ReadIntegerSetting(kKeyRythmelead); }

namespace {

// The strip's 3600-sample scale leaves the right sixth of the window free.
constexpr int kStripScale = 3600;

void Line(Canvas& canvas, int x1, int y1, int x2, int y2) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// Steps 2 to 7 of one trace (the record's lead or the comparison's).
void DrawTrace(Canvas& canvas, const LeadSamples& lead, const Settings& s, RhythmStripView& view, bool comparison) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  LeadSamples x = lead;
  FilterLead(x, kRhythmStripFilterCode, s.Filter);
  const uint16_t m0 = MinInWindow(x, 10, 2990);
  for (uint16_t& v : x) {
    // Re-basing: a sample at or above the window minimum drops by it, so the window's lowest point
    // becomes 0.
    if (v >= m0) v = uint16_t(v - m0);
  }
  const int lo = MinInWindow(x, 10, 2990);
  const int hi = MaxInWindow(x, 10, 2990);
  int sum = 0;
  // The sum runs over samples 10..2990; the int has room, since even 2981 samples of 65535 stay
  // below 200 million.
  for (int k = 10; k <= 2990; ++k) sum += x[k];
  const int mean = sum / 2980;

  const int md = EffectiveMagnitudeDivisor(s.MagnitudeDivisor);
  // A sample equal to d rises a full canvas height. With gain 35 and an effective divisor of 10, d
  // is 2100.
  int d = int(int64_t(view.gain) * 600 / md);
  if (d == 0) d = 1;
  // A gain of 0 is replaced in the view itself, so the division below and later pictures use 1.
  if (view.gain == 0) view.gain = 1;
  const int halfSpan = int(int64_t(hi - lo) * md / (2 * int64_t(view.gain)));
  // The trace counts as high when its mean displacement exceeds 4/15 of the canvas height.
  const bool high = int64_t(h) * mean / d > h * 4 / 15;
  int base = (h / 2 - halfSpan) / 2;
  if (!comparison) {
    // The record's trace sits at row 25 when high, and otherwise at its centred base but never
    // above row 25.
    base = high ? 25 : std::max(base, 25);
  } else {
    // The comparison is pushed down by a quarter of the window height, to at least row 80; when
    // high, it goes to -(mean/6) instead.
    base = std::max(base + view.windowHeight / 4, 80);
    if (high) base = -(mean / 6);
  }

  std::vector<QPoint> points;
  points.reserve(1487);
  auto y = [&](int k) { return int(int64_t(h) * x[k] / d) + base; };
  // One point at x = 1, then every second sample 10..2980. At i = 1490, x = 1490·5/9000 ≈ 0.83 of
  // w, which gives 1487 points.
  points.emplace_back(1, y(5));
  for (int i = 5; i <= 1490; ++i) points.emplace_back(i * w * 5 / 9000, y(2 * i));
  canvas.Polyline(points);
  // A second copy one row lower doubles the line's thickness.
  for (QPoint& p : points) p.ry() += 1;
  canvas.Polyline(points);
}

}  // namespace

QString RhythmTitle(int lead) {
  if (lead < 1 || lead > 12) return QString();
  return QStringLiteral("Rythme ") + LeadShortName(lead);
}

// Lead 12 wraps to 1.
int NextRhythmLead(int lead) { return lead + 1 == 13 ? 1 : lead + 1; }

// Doubling stops once gain exceeds INT_MAX/1200, so the value never overflows.
int RhythmGainDown(int gain) { return gain <= INT_MAX / 1200 ? gain * 2 : gain; }
// A gain of 1 halves to 0, which DrawTrace then draws as, and turns into, 1.
int RhythmGainUp(int gain) { return gain / 2; }

// Example: 88 becomes 94, and 94 then stays at 94.
int RhythmFreqSensDown(int freqSens) { return freqSens < 94 ? freqSens + 6 : freqSens; }
// Example: 15 becomes 8, and 8 then stays at 8.
int RhythmFreqSensUp(int freqSens) { return freqSens > 8 ? freqSens - 7 : freqSens; }

void DrawRhythmStrip(Canvas& canvas, AppState& state, RhythmStripView& view) {
  const Settings& s = state.settings;
  const bool leadShown = view.lead >= 1 && view.lead <= 12;
  canvas.SetPen({s.EcgPenColor, 1, PenStyle::Solid, PenMode::Copy});
  if (leadShown) DrawTrace(canvas, state.LeadBuffers[view.lead - 1], s, view, false);

  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetPen({s.EcgContrastPenColor, 2, PenStyle::Solid, PenMode::Copy});
  // The count is clamped both ways, so a negative or too large RPeakCount cannot read outside
  // RPeakMarks.
  for (int i = 0; i < std::clamp(state.RPeakCount, 0, int(state.RPeakMarks.size())); ++i) {
    // The marks use the 3600 scale: a mark at 3000 falls at five sixths of w.
    const int x = int(int64_t(w) * state.RPeakMarks[i] / kStripScale);
    Line(canvas, x, h - 50, x, h - 42);
  }

  if (view.compare && leadShown) {
    canvas.SetPen({s.EcgContrastPenColor, 1, PenStyle::Solid, PenMode::Copy});
    DrawTrace(canvas, state.CompareLeadBuffers[view.lead - 1], s, view, true);
  }
  // The title is placed by screenWidth rather than by the canvas width.
  if (leadShown) canvas.TextOut(view.screenWidth / 3, 10, RhythmTitle(view.lead));
}

void DrawRhythmWindow(Canvas& canvas, AppState& state, RhythmStripView& view) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  const Settings& s = state.settings;
  canvas.SetBrush({s.EcgCanvas, BrushStyle::Solid});
  canvas.FillRect(0, 0, w, h);
  canvas.SetPen({clBlack, 1, PenStyle::Solid, PenMode::Copy});
  Line(canvas, 0, 1, view.windowWidth, 1);

  canvas.SetPen({s.EcgGridColor, 1, PenStyle::Solid, PenMode::Copy});
  // 51 vertical lines spaced w/60 apart; the last, i = 50, falls at five sixths of w.
  for (int i = 0; i <= 50; ++i) Line(canvas, i * w * 5 / 300, 0, i * w * 5 / 300, h);
  // 13 horizontal lines, which stop at the strip's right edge at five sixths of w.
  for (int i = 0; i <= 12; ++i) Line(canvas, 0, i * h / 12, w * 5 / 6, i * h / 12);

  canvas.SetPen({clBlack, 1, PenStyle::Solid, PenMode::Copy});
  // These axes cross at (22/24 w, 2/5 h), the loops' origin o.
  Line(canvas, w * 21 / 24, h * 2 / 5, w * 23 / 24, h * 2 / 5);
  Line(canvas, w * 11 / 12, 2 * h / 16, w * 11 / 12, 12 * h / 16);

  // FilterLead changes the shared buffers, so drawing twice on the same data filters them twice;
  // the loops read these filtered values.
  FilterLead(state.LeadBuffers[kLeadI], 1, s.Filter);
  FilterLead(state.LeadBuffers[kLeadAVF], 6, s.Filter);
  // The loop reads only samples of the record, whatever the points hold.
  const QPoint o(w * 22 / 24, h * 2 / 5);
  const std::array<LoopSpan, 3> spans = VectorLoopSpans(state.CurrentRefPoints);
  const LeadSamples& one = state.LeadBuffers[kLeadI];
  const LeadSamples& avf = state.LeadBuffers[kLeadAVF];
  // Only spans[1] (in the ECG pen colour) and spans[2] (in blue) are drawn; spans[0] is not used.
  for (const auto& [span, color] : {std::pair{spans[1], s.EcgPenColor}, std::pair{spans[2], clBlue}}) {
    canvas.SetPen({color, 1, PenStyle::Solid, PenMode::Copy});
    // An empty span draws nothing, but its pen has already been set.
    if (span.last < span.first) continue;
    std::vector<QPoint> points{o};
    for (int i = span.first; i <= span.last; ++i) {
      // Each point is offset from o by the first sample minus the current one, divided by 4.
      // Example: one[first] = 500 and one[i] = 540 put x at o.x − 10.
      points.emplace_back(o.x() + (one[span.first] - one[i]) / 4, o.y() + (avf[span.first] - avf[i]) / 4);
    }
    canvas.Polyline(points);
  }

  DrawRhythmStrip(canvas, state, view);
}

}  // namespace vantrel
