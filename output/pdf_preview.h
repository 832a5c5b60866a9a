#pragma once
// The preview box of the PDF windows: white, the grid in the grid colour and
// pen, and a stylised beat (P wave, QRS, T wave) in the signal colour and
// pen. It shows the colours and pens, not the recording.

#include "platform/canvas.h"
#include "output/pdf_export.h"

namespace vantrel {

// Baseline b and R-peak height r of the stylised beat: b = 2H / 3 and
// r = H / 4 for the 5-second window, b = H × a / 3 and r = H × a / 8 for the
// 2.5-second one (a = 1 half, 2 full amplitude).
struct PreviewBeat {
  int baseline = 0;
  int peak = 0;
};
PreviewBeat StandardPreviewBeat(int height);
PreviewBeat AmplitudePreviewBeat(int height, int printSize);

// Draws the whole preview on the canvas (its width and height). Pen widths
// below 1 draw as 1, above the box's height as that height.
void DrawPdfPreview(Canvas& canvas, const PdfSettings& settings, const PreviewBeat& beat);

}  // namespace vantrel
