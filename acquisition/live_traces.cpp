/*
 * Draws the recording window's live view on a Canvas in 30-sample slices, and the averaged-beat
 * panel on its right fifth. DrawLiveSlice maps sample n to x = n * w / SweepSamples, clears the
 * area ahead of the trace and redraws the grid under it. It then draws one of three layouts: eight
 * rows smoothed in a copy, nine raw rows with fixed or mean-centred offsets, or the chosen triple
 * smoothed inside the lead buffers themselves. DrawAverageBeats draws its own grid and the three
 * averages from exercise_averaging.
 */
#include "acquisition/live_traces.h"

#include <algorithm>
#include <vector>

#include <QPoint>

namespace vantrel {

namespace {

// Rows of the nine-trace view, in kRecorderChannels order (T apart).
constexpr std::array<int, 9> kNineTraceLeads = {kLeadI,  kLeadII, kLeadV1, kLeadV2, kLeadV3,
                                                kLeadV4, kLeadV5, kLeadV6, kLeadAux};

void DrawGridUnderSlice(Canvas& canvas, int a, int b) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  if (w <= 0 || h <= 0) return;
  const int xFrom = a * w / b;
  const int xTo = (a + 31) * w / b;
  for (int x = xFrom; x <= xTo; ++x) {
    // A column qualifies when x * 62 passes a multiple of w, giving about 62 dotted columns across
    // the width and 31 cross columns. Rows are picked the same way, with 56 dots and 28 crosses
    // over the height.
    const bool dotColumn = (x * 62) % w < 62;
    const bool crossColumn = (x * 31) % w < 31;
    if (!dotColumn && !crossColumn) continue;
    for (int y = 0; y <= h; ++y) {
      if (dotColumn && (y * 56) % h < 56) canvas.SetPixel(x + 4, y, kLiveGridDotColour);
      if (crossColumn && (y * 28) % h < 28) {
        canvas.SetPixel(x + 3, y, kLiveGridDotColour);
        canvas.SetPixel(x + 5, y, kLiveGridDotColour);
        canvas.SetPixel(x + 4, y - 1, kLiveGridDotColour);
        canvas.SetPixel(x + 4, y + 1, kLiveGridDotColour);
      }
    }
  }
}

}  // namespace

int SweepSamples(int ecgType) { return ecgType == 0 ? 2812 : 3750; }

// Where the fixed-offset layout puts a trace: its offset in row heights
// times 2 (II sits half a row above V1).
int FixedOffsetTwiceRows(int row, int ecgType) {
  constexpr std::array<int, 9> kTwiceRows = {-2, -1, 0, 2, 4, 6, 8, 10, 12};
  // For ecgType 2, T moves down to ten rows, instead of six.
  if (row == 9 && ecgType == 2) return 20;
  return kTwiceRows[row - 1];
}

void DrawLiveSlice(Canvas& canvas, LeadBufferSet& leads, int a, const LiveTraceSettings& s) {
  const int rowHeight = s.screenHeight / std::max(1, s.rowDivisor);
  const int b = SweepSamples(s.ecgType);
  // Only multiples of 30 draw anything, so each slice covers exactly a - 30 .. a.
  if (a < 30 || a % 30 != 0 || a >= kLeadSamples) return;
  const int w = canvas.Width();
  const int h = canvas.Height();

  canvas.SetBrush({s.canvasColour, BrushStyle::Solid});
  canvas.SetPenColor(s.canvasColour);
  // When ecgMode is set, slices from sample 300 on are not cleared.
  if (!(s.ecgMode && a >= 300)) canvas.Rectangle(a * w / b + 6, 1, (a + 31) * w / b + 16, h);
  if (a == 30) canvas.Rectangle(0, 1, 16, h);

  DrawGridUnderSlice(canvas, a, b);

  canvas.SetPenColor(s.penColour);
  std::vector<QPoint> points;
  if (s.shownTriple < 1 && s.lateSmoothed) {
    // The smoothed tail reaches 36 samples back, so the first slice draws nothing. This layout
    // shows eight rows and leaves T out.
    if (a <= 36) return;
    LeadSamples copy;
    points.reserve(31);
    for (int row = 1; row <= 8; ++row) {
      const int lead = kNineTraceLeads[row - 1];
      const int level = row * rowHeight - s.leadMeans[lead] / 8;
      const LeadSamples* x = &leads[lead];
      if (s.filter > 0) {
        // SmoothTail6 reads only a - 36 .. a, exactly the 37 copied samples. The buffers keep
        // their raw values for averaging.
        std::copy_n(leads[lead].begin() + (a - 36), 37, copy.begin() + (a - 36));
        SmoothTail6(copy, a);
        x = &copy;
      }
      points.clear();
      for (int n = a - 36; n <= a - 6; ++n) points.emplace_back(n * w / b, (*x)[n] / 8 + level);
      canvas.Polyline(points);
    }
    return;
  }
  if (s.shownTriple < 1) {
    points.reserve(31);
    for (int row = 1; row <= 9; ++row) {
      const int lead = kNineTraceLeads[row - 1];
      if (s.fixedOffsets) {
        const int twice = FixedOffsetTwiceRows(row, s.ecgType);
        // Every value except -1 is even, so twice / 2 is a whole number of rows.
        const int offset = twice == -1 ? -(rowHeight / 2) : twice / 2 * rowHeight;
        points.clear();
        for (int n = a - 30; n <= a; ++n) points.emplace_back(n * w / b, (leads[lead][n] >> 3) + offset);
        canvas.Polyline(points);
        continue;
      }
      int drawnRow = row;
      int mean = s.leadMeans[lead] / 8;
      // T of generations 0 and 1 is drawn on row 6 without centring on its mean.
      if (lead == kLeadAux && s.ecgType < 2) {
        drawnRow = 6;
        mean = 0;
      }
      points.clear();
      for (int n = a - 30; n <= a; ++n)
        points.emplace_back(n * w / b, leads[lead][n] / 8 + drawnRow * rowHeight - mean);
      canvas.Polyline(points);
    }
    return;
  }

  if (a < 37) return;
  const LeadTriple& triple = TripleOf(s.shownTriple);
  if (s.shownTriple == 1)
    for (int n = a - 30; n <= a; ++n)
      leads[kLeadIII][n] = static_cast<uint16_t>(leads[kLeadII][n] - leads[kLeadI][n] + 4096);
  for (int lead : triple.drawn) SmoothTail6(leads[lead], a);
  constexpr std::array<int, 3> kRowOffsets = {-1, 1, 3};
  points.reserve(31);
  for (int k = 0; k < 3; ++k) {
    const LeadSamples& x = leads[triple.drawn[k]];
    points.clear();
    // Only the D3 trace of item 1 is lifted by d3Raise.
    const int raise = s.shownTriple == 1 && k == 2 ? s.d3Raise : 0;
    for (int n = a - 36; n <= a - 6; ++n)
      points.emplace_back(n * w / b, x[n] / 8 + kRowOffsets[k] * rowHeight - raise);
    canvas.Polyline(points);
  }
}

void DrawAverageBeats(Canvas& canvas, const AverageBeatSet& beats, int heartRate,
                      const LiveTraceSettings& s) {
  // Always twelve rows, whatever the live view's rowDivisor is.
  const int rowHeight = s.screenHeight / 12;
  const int w = canvas.Width();
  const int h = canvas.Height();
  const int left = 4 * w / 5;

  canvas.SetBrush({s.canvasColour, BrushStyle::Solid});
  canvas.SetPen({kAverageFrameColour, 1, PenStyle::Solid, PenMode::Copy});
  canvas.Rectangle(left, 1, w, h);
  canvas.SetPenColor(clBlack);
  canvas.MoveTo(left, 0);
  canvas.LineTo(left, h);

  // The grid: a dotted vertical line every 12 samples, small crosses every
  // 60 and large ones every 120.
  const ColorValue grid = s.gridColour;
  // The arms firstArm..lastArm pixels from (x, y) in the four directions.
  const auto cross = [&](int x, int y, int firstArm, int lastArm) {
    for (int arm = firstArm; arm <= lastArm; ++arm) {
      canvas.SetPixel(x - arm, y, grid);
      canvas.SetPixel(x + arm, y, grid);
      canvas.SetPixel(x, y - arm, grid);
      canvas.SetPixel(x, y + arm, grid);
    }
  };
  for (int i = 0; i <= 180; i += 12) {
    // The max keeps the first grid column one pixel right of the frame line at left.
    const int x = std::max(1, i * (w - left - s.labelPanelWidth) / 180) + left;
    for (int j = 0; j <= 110; ++j) {
      const int y = std::max(1, j * h / 110);
      canvas.SetPixel(x, y, grid);
      if (i % 60 == 0 && j % 5 == 0) cross(x, y, 1, 2);
      if (i % 120 == 0 && j % 10 == 0) cross(x, y, 3, 5);
    }
  }

  const AveragingWindow window = AveragingWindowFor(heartRate);
  canvas.SetPenColor(s.penColour);
  canvas.SetPenWidth(2);
  std::vector<QPoint> points;
  for (int k = 0; k < 3; ++k) {
    points.clear();
    // The drawn span depends on the heart rate through AveragingWindowFor. Each average is divided
    // by 3 and placed on rows 2, 4 and 6.
    for (int j = 65 - window.before; j <= window.after + 60; ++j)
      points.emplace_back(j * (w / 5 - s.labelPanelWidth) / 180 + left,
                          beats[k][j] / 3 + (2 + 2 * k) * rowHeight);
    canvas.Polyline(points);
  }
  canvas.SetPenWidth(1);
}

}  // namespace vantrel
