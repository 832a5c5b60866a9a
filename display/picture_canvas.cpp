/*
 * Creates or resizes a window's image canvas to the requested size.
 */
#include "display/picture_canvas.h"

#include <algorithm>

namespace vantrel {

ImageCanvas& FitImageCanvas(std::unique_ptr<ImageCanvas>& canvas, int width, int height, ColorValue fill) {
  // A zero or negative size gives a 1 × 1 canvas.
  const int w = std::max(1, width);
  const int h = std::max(1, height);
  if (!canvas) {
    canvas = std::make_unique<ImageCanvas>(w, h, fill);
  } else if (canvas->Width() != w || canvas->Height() != h) {
    canvas->Resize(w, h, fill);
  }
  return *canvas;
}

}  // namespace vantrel
