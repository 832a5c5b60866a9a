/*
 * Paints the preview box on a canvas: a white fill, a grid of about 20 steps each way in the grid
 * colour and pen, then one stylised beat as a single polyline in the signal colour and pen. The
 * beat's baseline and R-peak height come from a PreviewBeat.
 */
#include "output/pdf_preview.h"

#include <algorithm>

namespace vantrel {

// For the 329-unit box: baseline 219 and peak 82.
PreviewBeat StandardPreviewBeat(int height) { return PreviewBeat{2 * height / 3, height / 4}; }

PreviewBeat AmplitudePreviewBeat(int height, int printSize) {
  // For height 329: printSize 1 gives 109 and 41, and printSize 2 gives 219 and 82, the same as
  // the standard beat.
  return PreviewBeat{height * printSize / 3, height * printSize / 8};
}

void DrawPdfPreview(Canvas& canvas, const PdfSettings& settings, const PreviewBeat& beat) {
  const int W = canvas.Width();
  const int H = canvas.Height();
  // A pen wider than the box paints it whole; wider ones only cost time.
  const auto pen = [H](int width) { return std::clamp(width, 1, std::max(1, H)); };

  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColor(clWhite);
  canvas.FillRect(0, 0, W, H);

  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenMode(PenMode::Copy);
  canvas.SetPenColor(static_cast<ColorValue>(settings.PDFGridcolor));
  canvas.SetPenWidth(pen(settings.PDFGridpen));
  // A box under 20 units high would give a step of 0, so no lines are drawn then. For 329 the step
  // is 16, giving lines at 0 to 320.
  if (H / 20 > 0) {
    for (int y = 0; y < H + 1; y += H / 20) {
      canvas.MoveTo(0, y);
      canvas.LineTo(W - 14, y);
    }
  }
  if (W / 20 > 0) {
    for (int x = 0; x < W + 10; x += W / 20) {
      canvas.MoveTo(x, 0);
      canvas.LineTo(x, H);
    }
  }

  canvas.SetPenColor(static_cast<ColorValue>(settings.PDFSignalcolor));
  canvas.SetPenWidth(pen(settings.PDFSignalpen));
  const int b = beat.baseline;
  const int r = beat.peak;
  // In canvas coordinates smaller y is higher. The P wave rises 10 near W / 8, the R peak reaches
  // y = r at W / 4 + 10, S dips 14 below the baseline, and the T wave rises up to 26 over 6W / 16
  // to 10W / 16.
  canvas.Polyline({QPoint(0, b), QPoint(W / 8, b), QPoint(W / 8 + 10, b - 10), QPoint(W / 8 + 20, b - 10),
                   QPoint(W / 8 + 30, b), QPoint(W / 4, b), QPoint(W / 4 + 10, r), QPoint(W / 4 + 20, b + 14),
                   QPoint(W / 4 + 28, b), QPoint(6 * W / 16, b), QPoint(7 * W / 16, b - 20),
                   QPoint(8 * W / 16, b - 26), QPoint(9 * W / 16, b - 20), QPoint(10 * W / 16, b),
                   QPoint(W - 16, b)});
}

}  // namespace vantrel
