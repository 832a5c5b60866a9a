// The printer colour preview draws its grid and complex in the printer's
// colours and pens, inside its box.

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "setup/print_preview.h"

namespace vantrel {
namespace {

TEST(PrintPreview, GridAndComplexTakeThePrinterColoursAndPens) {
  Settings s;
  // The grid and the signal get distinct colours and distinct pen widths, so every recorded line
  // can be sorted into grid or complex by its pen colour alone.
  s.PrinterGrid = 0x00FF00;
  s.PrinterGridPen = 2;
  s.PrinterSignal = 0x0000FF;
  s.PrinterSignalPen = 4;
  RecordingCanvas canvas(kPreviewWidth, kPreviewHeight);
  DrawPrinterPreview(canvas, kPreviewWidth, kPreviewHeight, s);

  ASSERT_FALSE(canvas.Calls().empty());
  // The first recorded call must be the box, so the box is drawn before anything on top of it: a
  // rectangle from (0, 0) to (377, 281) filled with clWhite.
  const CanvasCall& box = canvas.Calls().front();
  EXPECT_EQ(box.op, CanvasOp::Rectangle);
  EXPECT_EQ((std::array{box.x1, box.y1, box.x2, box.y2}), (std::array{0, 0, 377, 281}));
  EXPECT_EQ(box.brush.color, clWhite);

  int horizontal = 0, vertical = 0;
  for (const RecordedLine& line : canvas.Lines()) {
    if (line.pen.color != 0x00FF00) continue;
    EXPECT_EQ(line.pen.width, 2);
    // A grid line with equal y at both ends is horizontal. Horizontal lines stop at 377 - 14 =
    // 363, while vertical ones reach the bottom at 281.
    if (line.from.y() == line.to.y()) {
      ++horizontal;
      EXPECT_EQ(line.to.x(), 377 - 14);
    } else {
      ++vertical;
      EXPECT_EQ(line.to.y(), 281);
    }
  }
  EXPECT_EQ(horizontal, 21);  // y = 0, 14, .. 280
  EXPECT_EQ(vertical, 22);    // x = 0, 18, .. 378

  const auto complex = canvas.CallsOf(CanvasOp::Polyline);
  ASSERT_EQ(complex.size(), 1u);
  EXPECT_EQ(complex[0].pen.color, 0x0000FF);
  EXPECT_EQ(complex[0].pen.width, 4);
  // The baseline sits two thirds down: 2 * 281 / 3 = 187 in integer division. With 377 / 4 = 94
  // and 281 / 4 = 70, the R peak is at (104, 70), S is at (114, 201) and the last point is at
  // (361, 187).
  const int b = 2 * 281 / 3;
  ASSERT_EQ(complex[0].points.size(), 15u);
  EXPECT_EQ(complex[0].points[0], QPoint(0, b));
  EXPECT_EQ(complex[0].points[6], QPoint(377 / 4 + 10, 281 / 4));  // the R peak
  EXPECT_EQ(complex[0].points[7], QPoint(377 / 4 + 20, b + 14));   // S
  EXPECT_EQ(complex[0].points[14], QPoint(377 - 16, b));
}

}  // namespace
}  // namespace vantrel
