/*
 * Paints the preview in three passes on `canvas`: a white box with a one-pixel black frame, grid
 * lines spaced a twentieth of each side apart in the grid colour and pen, then one polyline in the
 * signal colour and pen.
 */
#include "setup/print_preview.h"

#include <algorithm>
#include <vector>

namespace vantrel {

void DrawPrinterPreview(Canvas& canvas, int wb, int hb, const Settings& settings) {
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColor(0xFFFFFF);
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(1);
  canvas.Rectangle(0, 0, wb, hb);

  canvas.SetPenColor(settings.PrinterGrid);
  canvas.SetPenWidth(settings.PrinterGridPen);
  // A box narrower than 20 pixels still ends its loops.
  const int dy = std::max(hb / 20, 1);
  const int dx = std::max(wb / 20, 1);
  // Horizontal lines run down to y = hb inclusive and stop 14 pixels short of the right edge.
  for (int y = 0; y < hb + 1; y += dy) {
    canvas.MoveTo(0, y);
    canvas.LineTo(wb - 14, y);
  }
  for (int x = 0; x < wb + 10; x += dx) {
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, hb);
  }

  canvas.SetPenColor(settings.PrinterSignal);
  canvas.SetPenWidth(settings.PrinterSignalPen);
  // The trace's baseline lies two thirds down: for the 377 × 281 preview b = 187, and the first
  // bend starts at x = 377 / 8 = 47.
  const int b = 2 * hb / 3;
  const std::vector<QPoint> complex = {
      {0, b},
      {wb / 8, b},
      {wb / 8 + 10, b - 10},
      {wb / 8 + 20, b - 10},
      {wb / 8 + 30, b},
      {wb / 4, b},
      {wb / 4 + 10, hb / 4},
      {wb / 4 + 20, b + 14},
      {wb / 4 + 28, b},
      {6 * wb / 16, b},
      {7 * wb / 16, b - 20},
      {8 * wb / 16, b - 26},
      {9 * wb / 16, b - 20},
      {10 * wb / 16, b},
      {wb - 16, b},
  };
  canvas.Polyline(complex);
}

}  // namespace vantrel
