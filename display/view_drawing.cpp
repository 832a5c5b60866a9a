#include "display/view_drawing.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/signal_helpers.h"
#include "display/average_layout.h"
#include "display/st_trend.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kLastSample = kLeadSamples - 1;  // 3000
constexpr int kPageSamples = 750;              // 2.5 seconds

// Every read of a working buffer goes through here: a page offset, highlight
// or reference point from elsewhere may point past either end.
uint16_t At(const LeadSamples& samples, int k) { return samples[std::clamp(k, 0, kLastSample)]; }

// Pen width of the overview and the three-lead layout: one thinner than the
// setting, but never below it when it is 1 or less.
int ThinPenWidth(int pendikte) { return pendikte > 1 ? pendikte - 1 : pendikte; }

// The colour of comparison traces, the highlight and the ticks. When it is
// the same as the trace colour it becomes blue for good, so the two can be
// told apart.
ColorValue ContrastColor(Settings& settings) {
  // This writes into the shared settings, so a later WriteViewColors stores the blue.
  if (settings.EcgContrastPenColor == settings.EcgPenColor) settings.EcgContrastPenColor = clBlue;
  return settings.EcgContrastPenColor;
}

// (hi − lo) × divisor / (2 × magnitude), in 64 bits so an odd setting cannot
// overflow the product.
int HalfSpan(int hi, int lo, int magnitudeDivisor, int viewMagnitude) {
  // Callers pass values already raised to at least 1, so the denominator is at least 2. With hi
  // 1200, lo 200, divisor 10 and magnitude 4, the result is 1000 × 10 / 8 = 1250.
  return static_cast<int>(int64_t(hi - lo) * magnitudeDivisor / (2 * int64_t(viewMagnitude)));
}

// MoveTo/LineTo as the layouts use them, sent to the canvas as polylines: one
// call per run of one colour instead of one per sample.
class TracePath {
 public:
  explicit TracePath(Canvas& canvas) : canvas_(canvas) {}
  // The last run is drawn when the path goes out of scope, which is why AfleidingTekenen wraps its
  // path in a block or lets it end with the function.
  ~TracePath() { Flush(); }
  TracePath(const TracePath&) = delete;
  TracePath& operator=(const TracePath&) = delete;

  void MoveTo(QPoint p) {
    // The pending run is drawn first, so a MoveTo never joins the previous points.
    Flush();
    points_.assign(1, p);
  }
  void LineTo(QPoint p) { points_.push_back(p); }
  // Draws what was collected; the last point stays the current position.
  void Flush() {
    // A run of one point draws nothing.
    if (points_.size() >= 2) canvas_.Polyline(points_);
    if (!points_.empty()) {
      const QPoint last = points_.back();
      canvas_.MoveTo(last.x(), last.y());
      // Keeping the last point means the next run starts where this one ended, so colour changes
      // leave no gap.
      points_.assign(1, last);
    }
  }

 private:
  Canvas& canvas_;
  std::vector<QPoint> points_;
};

// The trace and the same trace one pixel lower, as the overview and the
// three-lead layout draw it (a thicker line without a wider pen).
void DrawTwice(Canvas& canvas, std::vector<QPoint>& points) {
  // The caller's points must not be empty, because back() is read at the end.
  canvas.Polyline(points);
  // Shifts the caller's vector in place, so the points are one pixel lower after the call.
  for (QPoint& p : points) p.ry() += 1;
  canvas.Polyline(points);
  canvas.MoveTo(points.back().x(), points.back().y());
}

void VerticalLine(Canvas& canvas, int x, int height) {
  canvas.MoveTo(x, 0);
  canvas.LineTo(x, height);
}

void HorizontalLine(Canvas& canvas, int y, int width) {
  canvas.MoveTo(0, y);
  canvas.LineTo(width, y);
}

void FillBackground(Canvas& canvas, const Settings& settings) {
  canvas.SetBrushColor(settings.EcgCanvas);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
}

void SetGridPen(Canvas& canvas, const Settings& settings) {
  canvas.SetPenWidth(1);
  canvas.SetPenColor(settings.EcgGridColor);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
}

// The grid of the single-lead layout: 12 × 10 large squares, every fifth
// small division a line (doubled every tenth), the others marked by small
// crosses.
void SingleLeadGrid(Canvas& canvas, const Settings& settings) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  SetGridPen(canvas, settings);
  // k = 1, 6, …, 56 gives 12 vertical lines at k·w/60. Those at k = 1, 11, 21, 31, 41 and 51 are
  // drawn twice, one pixel apart.
  for (int k = 1; k <= 56; k += 5) {
    const int x = k * w / 60;
    VerticalLine(canvas, x, h);
    if ((k - 1) % 10 == 0) VerticalLine(canvas, x + 1, h);
  }
  // k = 1, 6, …, 46 gives 10 horizontal lines at k·h/50, doubled at k = 1, 11, 21, 31 and 41.
  for (int k = 1; k <= 46; k += 5) {
    const int y = k * h / 50;
    HorizontalLine(canvas, y, w);
    if ((k - 1) % 10 == 0) HorizontalLine(canvas, y + 1, w);
  }
  const ColorValue c = settings.EcgGridColor;
  for (int i = 0; i <= 60; ++i) {
    // Skips the columns that already carry a line. For i = 0, (i − 1) % 5 is −1 in C++, so the
    // edge still gets crosses.
    if ((i - 1) % 5 == 0) continue;
    for (int j = 0; j <= 50; ++j) {
      if ((j - 1) % 5 == 0) continue;
      const int x = i * w / 60;
      const int y = j * h / 50;
      canvas.SetPixel(x, y, c);
      // Left arms are drawn only away from the left edge.
      if (i > 1) {
        canvas.SetPixel(x - 1, y, c);
        canvas.SetPixel(x - 2, y, c);
      }
      canvas.SetPixel(x + 1, y, c);
      canvas.SetPixel(x + 2, y, c);
      canvas.SetPixel(x, y - 1, c);
      canvas.SetPixel(x, y - 2, c);
      canvas.SetPixel(x, y + 1, c);
      canvas.SetPixel(x, y + 2, c);
    }
  }
}

// Vertical shift of a trace of the overview.
int OverviewShift(int h, const PageLevels& levels, int d, int magnitudeDivisor, int viewMagnitude) {
  // With h = 600 and a half span of 90, the shift is (300 − 90) / 3 = 70. A span large enough to
  // push it below 20 is held at 20.
  int shift = (h / 2 - HalfSpan(levels.hi, levels.lo, magnitudeDivisor, viewMagnitude)) / 3;
  if (shift < 20) shift = 20;
  // A page whose scaled mean exceeds 4/15 of the height is lifted by mean / 6 instead, which
  // overrides the rule above.
  if (h * levels.mean / d > 4 * h / 15) shift = -(levels.mean / 6);
  return shift;
}

// The points of one overview cell trace.
std::vector<QPoint> OverviewPoints(const LeadSamples& buf, int column, int top, int w, int h, int d,
                                   int pageOffset, int timeBase) {
  // d comes from OverviewDivisor, which is never below 1.
  auto y = [&](int k) { return top + h * At(buf, k) / d; };
  std::vector<QPoint> points;
  // Enough for the 6-second base: the start point plus i = 5…440.
  points.reserve(442);
  points.emplace_back(column, y(pageOffset + 10));
  if (timeBase == 10) {
    // Every second sample, from po + 10 to po + 740. The x range reaches about w/4, which is one
    // column.
    for (int i = 5; i <= 370; ++i) points.emplace_back(column + w * i / 1500, y(pageOffset + 2 * i));
  } else {
    // One sample per point, from po + 5 to po + 440. The x range reaches about 0.244·w.
    for (int i = 5; i <= 440; ++i) points.emplace_back(column + w * i / 1800, y(pageOffset + i));
  }
  return points;
}

}  // namespace

// Values below 1 take the default, so the divisors below never divide by zero.
int EffectiveMagnitude(int magnitude) { return magnitude < 1 ? kDefaultMagnitude : magnitude; }

int EffectiveMagnitudeDivisor(int magnitudeDivisor) {
  return magnitudeDivisor < 1 ? kDefaultMagnitudeDivisor : magnitudeDivisor;
}

CanvasFont ViewLabelFont() {
  CanvasFont font;
  font.name = QStringLiteral("MS Sans Serif");
  font.size = 8;
  font.color = clWindowText;
  return font;
}

QString ViewLeadLabel(int lead) {
  // The auxiliary lead gets its own label instead of a lead name.
  if (lead == kViewAuxLead) return QStringLiteral("TEST");
  return LeadShortName(lead);
}

LeadSamples ViewLeadSamples(const LeadBufferSet& buffers, int lead) {
  if (lead < 3 || lead > 6) {
    // Other codes use buffer code − 1, held inside the lead range.
    const int index = lead == kViewAuxLead ? kLeadAux : std::clamp(lead - 1, 0, kLeadCount - 1);
    return buffers[index];
  }
  const LeadSamples& one = buffers[kLeadI];
  const LeadSamples& two = buffers[kLeadII];
  LeadSamples out{};
  for (int k = 0; k < kLeadSamples; ++k) {
    const int a = one[k];
    const int b = two[k];
    int v = 0;
    switch (lead) {
      // code 3 is II − I + 4096. For example, I = 2048 and II = 3000 give 5048. Results that would
      // be negative become 0 here and in the other cases.
      case 3: v = a <= b + 4096 ? b + 4096 - a : 0; break;
      // code 4 is 4096 − (I + II)/2.
      case 4: v = a + b <= 8192 ? (8192 - a - b) / 2 : 0; break;
      // code 5 is I − II/2 + 2048.
      case 5: v = 2 * a + 4096 >= b ? (2 * a + 4096 - b) / 2 : 0; break;
      // code 6 is II − I/2 + 2048.
      default: v = 2 * b + 4096 >= a ? (2 * b + 4096 - a) / 2 : 0; break;
    }
    out[k] = static_cast<uint16_t>(v);  // 16-bit buffer: above 65535 wraps
  }
  return out;
}

PageLevels RemovePageBaseline(LeadSamples& samples, int pageOffset, bool lowerByOne) {
  const int from = pageOffset;
  const int to = pageOffset + kPageSamples;
  PageLevels levels;
  int m = MinInWindow(samples, from, to);
  // Lowering the subtracted minimum by one leaves the page minimum at 1 instead of 0.
  if (lowerByOne && m > 0) m -= 1;
  levels.baseline = m;
  for (int k = std::max(from, 0); k <= std::min(to, kLastSample); ++k) {
    // The guard keeps an unsigned sample below m from wrapping. Only the page's samples, held
    // inside the lead, are lowered.
    if (samples[k] >= m) samples[k] = static_cast<uint16_t>(samples[k] - m);
  }
  levels.lo = MinInWindow(samples, from, to);
  // Gives lo = 0 again after the shift by one.
  if (lowerByOne && levels.lo > 0) levels.lo -= 1;
  levels.hi = MaxInWindow(samples, from, to);
  int sum = 0;
  // Skips 10 samples at each end of the page and reads them through At, so an offset near the end
  // stays in range.
  for (int k = from + 10; k <= to - 10; ++k) sum += At(samples, k);
  levels.mean = sum / 730;
  return levels;
}

int OverviewDivisor(int viewMagnitude, int magnitudeDivisor, int timeBase) {
  const int vm = EffectiveMagnitude(viewMagnitude);
  const int md = EffectiveMagnitudeDivisor(magnitudeDivisor);
  // With magnitude 4 and divisor 10: 560 for the 10-second base, 336 for the 6-second base. The
  // result is never below 1.
  return std::max(1, timeBase == 10 ? vm * 1400 / md : vm * 840 / md);
}

int GroupDivisor(int viewMagnitude, int magnitudeDivisor) {
  // With magnitude 4 and divisor 10: 480.
  return std::max(1, EffectiveMagnitude(viewMagnitude) * 1200 / EffectiveMagnitudeDivisor(magnitudeDivisor));
}

int SingleLeadDivisor(int viewMagnitude, int magnitudeDivisor) {
  // With magnitude 4 and divisor 10: 160, the tallest scaling of the three.
  return std::max(1, EffectiveMagnitude(viewMagnitude) * 400 / EffectiveMagnitudeDivisor(magnitudeDivisor));
}

// --- grids of the overview ----------------------------------------------------

void ZesSecGrid(Canvas& canvas, const Settings& settings, bool grid) {
  // The background is filled even when the grid is off.
  FillBackground(canvas, settings);
  if (!grid) return;
  const int w = canvas.Width();
  const int h = canvas.Height();
  SetGridPen(canvas, settings);
  // Lines every fifth division, at i = 1, 6, …, 131 of 135, and j = 1, 6, …, 101 of 105.
  for (int i = 1; i <= 131; i += 5) VerticalLine(canvas, i * w / 135, h);
  for (int i = 1; i <= 101; i += 5) HorizontalLine(canvas, i * h / 105, w);
  // Single dots mark the divisions that have no line.
  for (int i = 0; i <= 135; ++i) {
    if ((i - 1) % 5 == 0) continue;
    for (int j = 0; j <= 105; ++j) {
      if ((j - 1) % 5 == 0) continue;
      canvas.SetPixel(i * w / 135, j * h / 105, settings.EcgGridColor);
    }
  }
}

void TienSecGrid(Canvas& canvas, const Settings& settings, bool grid) {
  FillBackground(canvas, settings);
  if (!grid) return;
  const int w = canvas.Width();
  const int h = canvas.Height();
  SetGridPen(canvas, settings);
  // At least 1, so a canvas narrower than 45 pixels still advances the loop.
  const int stepX = std::max(1, w / 45);
  const int stepY = std::max(1, h / 34);
  for (int x = 1; x < w; x += stepX) VerticalLine(canvas, x, h);
  for (int y = 1; y < h; y += stepY) HorizontalLine(canvas, y, w);
}

// --- 3 × 4 overview -------------------------------------------------------------

void DezeAflTekenen(Canvas& canvas, AppState& state, const ViewOptions& options, int lead) {
  if (lead < 1 || lead > 12) return;
  Settings& s = state.settings;
  const int w = canvas.Width();
  const int h = canvas.Height();
  const int vm = EffectiveMagnitude(options.viewMagnitude);
  // Lead l goes to column (l − 1)/3 and row (l − 1)%3. For example, lead 5 lands in column 1, row
  // 1.
  const int columns[] = {0, w / 4, w / 2, 3 * w / 4};
  const int rows[] = {15, 2 * h / 7 + 20, 4 * h / 7 + 20};
  const int column = columns[(lead - 1) / 3];
  const int row = rows[(lead - 1) % 3];
  const int po = state.PageOffset;
  const int d = OverviewDivisor(vm, s.MagnitudeDivisor, options.timeBase);
  const int md = EffectiveMagnitudeDivisor(s.MagnitudeDivisor);

  canvas.SetPenColor(s.EcgPenColor);
  canvas.SetPenWidth(ThinPenWidth(s.Pendikte));

  LeadSamples buf = ViewLeadSamples(state.LeadBuffers, lead);
  LeadSamples cmp = ViewLeadSamples(state.CompareLeadBuffers, lead);

  // Filtering and baseline removal work on the copy, so state.LeadBuffers keep their samples.
  FilterLead(buf, lead, s.Filter);
  // Lowered by one for the main trace only. The comparison trace below uses the plain minimum.
  const PageLevels levels = RemovePageBaseline(buf, po, true);
  const int shift = OverviewShift(h, levels, d, md, vm);
  std::vector<QPoint> points = OverviewPoints(buf, column, row + shift, w, h, d, po, options.timeBase);
  DrawTwice(canvas, points);

  // Without comparison, only the main trace is drawn.
  if (!options.compare) return;
  canvas.SetPenColor(ContrastColor(s));
  FilterLead(cmp, lead, s.Filter);
  const PageLevels cmpLevels = RemovePageBaseline(cmp, po, false);
  // The comparison trace sits 50 pixels below where its own levels would put it.
  const int cmpShift = OverviewShift(h, cmpLevels, d, md, vm) + 50;
  std::vector<QPoint> cmpPoints = OverviewPoints(cmp, column, row + cmpShift, w, h, d, po, options.timeBase);
  DrawTwice(canvas, cmpPoints);
}

void AllesTekenen(Canvas& canvas, AppState& state, const ViewOptions& options) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  // Without the grid nothing is filled here, and the background comes from DrawView.
  if (options.grid) {
    if (options.timeBase == 6) {
      ZesSecGrid(canvas, state.settings, true);
    } else {
      TienSecGrid(canvas, state.settings, true);
    }
  }
  canvas.SetPenColor(clBlack);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetFont(ViewLabelFont());
  const int labelX[] = {w / 8, 3 * w / 8, 5 * w / 8, 7 * w / 8};
  const int labelY[] = {42, 3 * h / 8, 5 * h / 8};
  for (int r = 0; r < 3; ++r) {
    // Label 3c + r + 1 matches the cell where DezeAflTekenen draws that lead.
    for (int c = 0; c < 4; ++c) canvas.TextOut(labelX[c], labelY[r], ViewLeadLabel(3 * c + r + 1));
  }
  for (int lead = 1; lead <= 12; ++lead) DezeAflTekenen(canvas, state, options, lead);
}

// --- three leads ----------------------------------------------------------------

void PerDrieTekenen(Canvas& canvas, AppState& state, const ViewOptions& options, int group) {
  // Groups 1 to 4 give leads 1–3, 4–6, 7–9 and 10–12. DrawView passes mode − kViewOverview.
  if (group < 1 || group > 4) return;
  Settings& s = state.settings;
  const int w = canvas.Width();
  const int h = canvas.Height();
  // This also fills the background, whether or not the grid is shown.
  TienSecGrid(canvas, s, options.grid);
  canvas.SetPenColor(s.EcgPenColor);
  const int d = GroupDivisor(options.viewMagnitude, s.MagnitudeDivisor);
  canvas.SetPenWidth(ThinPenWidth(s.Pendikte));
  canvas.SetFont(ViewLabelFont());
  const int first = 3 * (group - 1) + 1;
  const int labelY[] = {h / 10, 4 * h / 10, 7 * h / 10};
  for (int i = 0; i < 3; ++i) canvas.TextOut(4, labelY[i], ViewLeadLabel(first + i));
  const int rows[] = {h / 7 + h / 20, 3 * h / 7, 5 * h / 7};
  for (int i = 0; i < 3; ++i) {
    // The stored derived leads, and the filter of lead I for all three.
    LeadSamples buf = state.LeadBuffers[first + i - 1];
    FilterLead(buf, 1, s.Filter);
    const int row = rows[i];
    std::vector<QPoint> points;
    // The start point plus k = 5…1490.
    points.reserve(1487);
    points.emplace_back(0, row + h * buf[5] / d);
    // Reads every second sample from 10 to 2980 of the whole record, directly and without a
    // baseline shift. The page offset is not used, and the indices stay inside 0..2999.
    for (int k = 5; k <= 1490; ++k) points.emplace_back(w * k / 1500, row + h * buf[2 * k] / d);
    DrawTwice(canvas, points);
  }
}

// --- one lead -------------------------------------------------------------------

void AfleidingTekenen(Canvas& canvas, AppState& state, const ViewOptions& options, int code) {
  if (!((code >= 1 && code <= 12) || code == kViewAuxLead)) return;
  Settings& s = state.settings;
  const int w = canvas.Width();
  const int h = canvas.Height();
  const int vm = EffectiveMagnitude(options.viewMagnitude);
  const int md = EffectiveMagnitudeDivisor(s.MagnitudeDivisor);
  const int po = state.PageOffset;

  // Background and text settings come from DrawView; only the grid is added here.
  if (options.grid) SingleLeadGrid(canvas, s);
  canvas.SetFont(ViewLabelFont());
  canvas.TextOut(w / 2, 52, ViewLeadLabel(code));

  LeadSamples buf = ViewLeadSamples(state.LeadBuffers, code);
  // The auxiliary lead has no comparison buffer of its own, so a copy of its own trace stands in.
  LeadSamples cmp = code == kViewAuxLead ? buf : ViewLeadSamples(state.CompareLeadBuffers, code);

  // The full pen width, unlike the overview's thinner one.
  canvas.SetPenWidth(s.Pendikte);
  canvas.SetPenColor(s.EcgPenColor);
  canvas.SetPenMode(PenMode::Copy);
  FilterLead(buf, code, s.Filter);
  const PageLevels levels = RemovePageBaseline(buf, po, false);
  const int d = SingleLeadDivisor(vm, md);
  // With h = 600 and a half span of 100, e = 300 − 60 − 100 = 140, held at 50 at least.
  int e = h / 2 - 60 - HalfSpan(levels.hi, levels.lo, md, vm);
  if (e < 50) e = 50;
  if (h * levels.mean / d > 4 * h / 5) e = -(levels.mean / 2);
  // With comparison on, the main trace moves up 80 pixels to leave room for the second trace.
  if (options.compare) e -= 80;

  // k counts samples from the page's first; a highlight left from another
  // page or a hint may lie anywhere, so its ends are kept inside the lead.
  auto y = [&](int k) { return e + h * At(buf, po + k) / d; };
  auto x = [&](int k) { return k * w / kPageSamples; };
  const int from = state.HighlightFrom;
  const int to = state.HighlightTo;
  {
    TracePath path(canvas);
    path.MoveTo({w * 6 / kPageSamples, y(8)});
    // With from = 100 and to = 200, samples 8–100 are drawn in the trace colour, 100–200 in the
    // contrast colour and 200–740 in the trace colour again.
    if (from >= 8) {
      for (int k = 8; k <= std::min(from, kLastSample); ++k) path.LineTo({x(k), y(k)});
    }
    path.Flush();
    canvas.SetPenColor(ContrastColor(s));
    // An empty range (from > to) draws nothing in the contrast colour.
    for (int k = std::max(from, 0); k <= std::min(to, kLastSample); ++k) path.LineTo({x(k), y(k)});
    path.Flush();
    canvas.SetPenColor(s.EcgPenColor);
    if (to <= 740) {
      for (int k = std::max(to, 0); k <= 740; ++k) path.LineTo({x(k), y(k)});
    }
  }

  // Ticks appear only on the record's first page, because the reference points count from sample
  // 0.
  if (po == 0 && code != kViewAuxLead) {
    canvas.SetPenWidth(1);
    canvas.SetPenColor(ContrastColor(s));
    const auto& ref = state.EcgHeader.RefPoints;
    auto tick = [&](int r, int length) {
      // A damaged file may hold any number: the tick stays where the number
      // puts it, its height comes from the nearest sample of the lead.
      const int64_t tx = std::clamp<int64_t>(int64_t(w) * r / kPageSamples, -1000000, 1000000);
      const int ty = e + h * At(buf, r) / d;
      canvas.MoveTo(static_cast<int>(tx), ty + 6);
      canvas.LineTo(static_cast<int>(tx), ty + length);
    };
    // The P pair is drawn only when P onset is above 10. The QRS and T pairs are always drawn.
    if (ref[0] > 10) {
      tick(ref[0], 12);
      tick(ref[1], 12);
    }
    // Lengths are 12 for P, 16 for QRS and 14 for T. Each tick runs downwards from 6 pixels below
    // the trace.
    tick(ref[2], 16);
    tick(ref[3], 16);
    tick(ref[4], 14);
    tick(ref[5], 14);
  }

  if (!options.compare) return;
  canvas.SetPenWidth(s.Pendikte);
  canvas.SetPenColor(ContrastColor(s));
  canvas.SetPenMode(PenMode::Copy);
  FilterLead(cmp, code, s.Filter);
  const PageLevels cmpLevels = RemovePageBaseline(cmp, po, false);
  // Starts 90 pixels lower than the main trace's rule, and a further 40 is added below.
  int dc = h / 2 + 30 - HalfSpan(cmpLevels.hi, cmpLevels.lo, md, vm);
  if (dc < 50) dc = 50;
  if (h * cmpLevels.mean / d > 4 * h / 5) dc = -(cmpLevels.mean / 2);
  dc += 40;
  TracePath path(canvas);
  path.MoveTo({6, dc + h * At(cmp, po + 10) / d});
  // The path draws when the function returns.
  for (int k = 5; k <= 740; ++k) path.LineTo({k * w / kPageSamples, dc + h * At(cmp, po + k) / d});
}

// --- the whole picture ------------------------------------------------------------

void DrawView(Canvas& canvas, AppState& state, const ViewOptions& options) {
  // Filled first, so layouts drawn without a grid keep the canvas colour, and any unknown mode
  // leaves only the background.
  FillBackground(canvas, state.settings);
  canvas.SetPenWidth(1);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetFont(ViewLabelFont());
  const int mode = state.ViewMode;
  if ((mode >= 1 && mode <= 12) || mode == kViewAuxLead) {
    AfleidingTekenen(canvas, state, options, mode);
  } else if (mode == kViewOverview) {
    AllesTekenen(canvas, state, options);
  } else if (mode >= kViewFirstGroup && mode <= kViewLastGroup) {
    // Maps the group modes onto groups 1 to 4.
    PerDrieTekenen(canvas, state, options, mode - kViewOverview);
  } else if (mode == kViewAverage) {
    AverageTekenen(canvas, state, options, options.loadRecord);
  } else if (mode == kViewSt60 || mode == kViewSt80) {
    // A window size of 0 or less falls back to the canvas size.
    DrawStTrend(canvas, state, mode, options.windowWidth > 0 ? options.windowWidth : canvas.Width(),
                options.windowHeight > 0 ? options.windowHeight : canvas.Height(), options.loadRecord);
  }
}

}  // namespace vantrel
