/*
 * Builds and draws the exercise averages. SlopeAverageSums adds up, for each beat in the list, the
 * 181 samples around it in each of the triple's three leads. It rescales those sums to a five-beat
 * count, then passes them through SubtractMinimum and SmoothSixPoints. DrawSlopeAverages paints
 * the sums, divided by 13, over a dotted grid in the canvas's right fifth, using the colours and
 * row height that SlopeAverageLayoutOf takes from the settings and screen height.
 */
#include "acquisition/slope_averages.h"
#include "core/settings.h"

#include <algorithm>

namespace vantrel {

void SubtractMinimum(std::span<int32_t> a, int n) {
  // Starting at 30000 caps m: where every value lies above 30000, m stays 30000 and the smallest
  // result is above 1.
  int32_t m = 30000;
  for (int i = 0; i <= n; ++i) m = std::min(m, a[i]);
  // Example: {5, 9, 3} gives m = 3 and becomes {3, 7, 1}.
  for (int i = 0; i <= n; ++i) a[i] = a[i] - m + 1;
}

void SmoothSixPoints(std::span<int32_t> a, int n) {
  // Ascending i reads only a[i+1..i+6], none of them replaced yet, so each result is a mean of
  // original values; with n = 180 indices 0..174 change and 175..180 stay.
  for (int i = 0; i <= n - 6; ++i) {
    int32_t sum = 0;
    for (int k = 1; k <= 6; ++k) sum += a[i + k];
    a[i] = sum / 6;
  }
}

bool SlopeAverageSums(const LeadBufferSet& leads, const SlopeBeatList& beats, int triple, SlopeAverageSet& sums) {
  for (SlopeAverage& s : sums) s.fill(0);
  if (beats.count == 0) return false;
  const LeadTriple& t = TripleOf(triple);
  for (int n = 0; n < beats.count; ++n) {
    // DetectBeats places beats at 101..2850, so R - 60 .. R + 120 lies in the
    // buffer; held there all the same for a list made elsewhere.
    const int r = std::clamp(int(beats.rPeaks[n]), 60, kLeadSamples - kSlopeAverageLength + 60);
    for (int k = 0; k < kSlopeAverageLength; ++k) {
      // i runs from r - 60 to r + 120; with r at most kLeadSamples - 121 after the clamp, the last
      // index read is kLeadSamples - 1.
      const int i = r - 60 + k;
      for (int m = 0; m < 3; ++m) {
        const int lead = t.averaged[m];
        sums[m][k] += lead == kTripleLeadD3 ? int32_t(leads[kLeadII][i]) - int32_t(leads[kLeadI][i])
                                            : int32_t(leads[lead][i]);
      }
    }
  }
  for (SlopeAverage& s : sums) {
    // The drawing scale (sum div 13) is that of five beats.
    if (beats.count != 5)
      for (int32_t& v : s) v = v * 5 / beats.count;
    // After the rescale, e.g. 3 beats summing to 300 become 500, the lowest value of each sum is
    // moved to 1 before smoothing.
    SubtractMinimum(s, kSlopeAverageLength - 1);
    SmoothSixPoints(s, kSlopeAverageLength - 1);
  }
  return true;
}

std::array<QString, 3> TripleLeadCaptions(int item) {
  std::array<QString, 3> captions;
  for (int m = 0; m < 3; ++m) {
    switch (const int lead = TripleOf(item).averaged[m]) {
      case kLeadI: captions[m] = QStringLiteral("D1"); break;
      case kLeadII: captions[m] = QStringLiteral("D2"); break;
      case kTripleLeadD3: captions[m] = QStringLiteral("D3"); break;
      // Other leads are counted from kLeadV1, so kLeadV1 gives "V1" and kLeadV1 + 4 gives "V5".
      default: captions[m] = QStringLiteral("V%1").arg(lead - kLeadV1 + 1); break;
    }
  }
  return captions;
}

SlopeAverageLayout SlopeAverageLayoutOf(const Settings& settings, int screenHeight, int labelPanelWidth) {
  SlopeAverageLayout layout;
  // Integer division: a 768-pixel screen gives rows of 64.
  layout.rowHeight = screenHeight / 12;
  layout.labelPanelWidth = labelPanelWidth;
  layout.canvasColour = settings.EcgCanvas;
  layout.gridColour = settings.EcgGridColor;
  layout.penColour = settings.EcgPenColor;
  return layout;
}

void DrawSlopeAverages(Canvas& canvas, const SlopeAverageSet& sums, bool drawn, const SlopeAverageLayout& layout) {
  const int cw = canvas.Width();
  const int ch = canvas.Height();
  // x0 begins the averages' area at four fifths of the width; span leaves out the label panel,
  // e.g. width 1000 and panel 33 give x0 = 800 and span = 167.
  const int x0 = cw * 4 / 5;
  const int span = cw - x0 - layout.labelPanelWidth;

  canvas.SetPenColor(0xFF0000);
  canvas.SetBrush({layout.canvasColour, BrushStyle::Solid});
  canvas.Rectangle(x0, 1, cw, ch);
  canvas.SetPenColor(0x000000);
  canvas.MoveTo(x0, 0);
  canvas.LineTo(x0, ch);

  // Row j of 0..110 maps to a y proportional to the canvas height, at least 1 so no dot falls on
  // the top edge.
  const auto y = [ch](int j) { return std::max(1, ch * j / 110); };
  const ColorValue grid = layout.gridColour;
  for (int k = 0; k <= 180; ++k) {
    // Grid columns fall every 12 of the 181 indices: 16 columns, at k = 0, 12, ..., 180.
    if (k % 12 != 0) continue;
    const int gx = std::max(1, k * span / 180);
    const int x = x0 + gx;
    for (int j = 0; j <= 110; ++j) {
      const int yj = y(j);
      canvas.SetPixel(x, yj, grid);
      // At k = 0, 60, 120 and 180, every fifth dot gets a cross with arms of 2; at k = 0 and 120,
      // every tenth dot's arms reach 5.
      if (k % 60 == 0 && j % 5 == 0) {
        for (int d : {1, 2}) {
          canvas.SetPixel(x - d, yj, grid);
          canvas.SetPixel(x + d, yj, grid);
          canvas.SetPixel(x, yj - d, grid);
          canvas.SetPixel(x, yj + d, grid);
        }
      }
      if (k % 120 == 0 && j % 10 == 0) {
        for (int d : {3, 4, 5}) {
          canvas.SetPixel(x - d, yj, grid);
          canvas.SetPixel(x + d, yj, grid);
          canvas.SetPixel(x, yj - d, grid);
          canvas.SetPixel(x, yj + d, grid);
        }
      }
    }
  }
  if (!drawn) return;

  canvas.SetPenColor(layout.penColour);
  canvas.SetPenWidth(2);
  constexpr std::array<int, 3> kRowFactors = {2, 4, 8};
  for (int m = 0; m < 3; ++m) {
    const int base = kRowFactors[m] * layout.rowHeight;
    // Each trace is its row's base plus sum div 13; the bases are rows 2, 4 and 8 of rowHeight,
    // i.e. 128, 256 and 512 for rows of 64.
    canvas.MoveTo(x0, sums[m][0] / 13 + base);
    for (int k = 0; k <= 180; ++k) canvas.LineTo(x0 + k * span / 180, sums[m][k] / 13 + base);
  }
  canvas.SetPenWidth(1);
}

}  // namespace vantrel
