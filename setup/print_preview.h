#pragma once
// The printer colour preview's picture: a white box, a grid of 20 × 20 cells
// in the printed grid's colour and pen, and one ECG complex (P wave, QRS
// spike, T wave) in the printed trace's colour and pen, so the user sees
// what the printer settings will look like on paper.

#include "platform/canvas.h"
#include "core/settings.h"

namespace vantrel {

// The drawing box of the preview window.
inline constexpr int kPreviewWidth = 377;
inline constexpr int kPreviewHeight = 281;

// Draws on `canvas` for a box of wb × hb pixels with the printer settings
// as they stand (PrinterGrid, PrinterGridPen, PrinterSignal,
// PrinterSignalPen).
void DrawPrinterPreview(Canvas& canvas, int wb, int hb, const Settings& settings);

}  // namespace vantrel
