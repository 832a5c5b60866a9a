#pragma once
// The image a display window draws into, kept at the size of the area that
// shows it.

#include <memory>

#include "platform/canvas.h"
#include "platform/colors.h"

namespace vantrel {

// Makes the canvas when there is none and resizes it (cleared to `fill`)
// when the size changed; width and height are taken as at least 1.
ImageCanvas& FitImageCanvas(std::unique_ptr<ImageCanvas>& canvas, int width, int height, ColorValue fill = clWhite);

}  // namespace vantrel
