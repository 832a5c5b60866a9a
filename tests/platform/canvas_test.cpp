/*
 * Checks how canvases turn drawing calls into pixels and into recorded calls. Most geometry cases
 * draw on a fresh white ImageCanvas and compare the exact set of non-white pixels with sets built
 * from inclusive spans and columns. Those sets show that lines, polylines, rectangles and FillRect
 * leave out their end point or their right and bottom edges. Other tests read single pixels to
 * check colour integers, Xor, Not and NotXor pen modes, wide pens, text cells, an unbound canvas
 * and Resize. The RecordingCanvas tests check the call log, the flattened line list, the fixed
 * text metric and Clear.
 */
#include <functional>
#include <set>
#include <utility>

#include <QImage>

#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace vantrel {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the image that is not white.
PixelSet InkedPixels(const QImage& image) {
  // Compares through FromQRgb against clWhite, so a pixel of any other colour counts, including
  // the default black pen.
  PixelSet out;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (FromQRgb(image.pixel(x, y)) != clWhite) out.insert({x, y});
    }
  }
  return out;
}

// Both ends are included: Span(2, 9, 3) holds the 8 pixels x = 2..9 on row 3.
PixelSet Span(int x1, int x2, int y) {
  PixelSet out;
  for (int x = x1; x <= x2; ++x) out.insert({x, y});
  return out;
}

// Both ends are included, as in Span.
PixelSet Column(int x, int y1, int y2) {
  PixelSet out;
  for (int y = y1; y <= y2; ++y) out.insert({x, y});
  return out;
}

// Pixels that appear in more than one set, such as a shared corner, are held once.
PixelSet Union(std::initializer_list<PixelSet> sets) {
  PixelSet out;
  for (const PixelSet& s : sets) out.insert(s.begin(), s.end());
  return out;
}

// name becomes the generated test name, draw runs on a fresh canvas, and expected must match the
// inked pixels exactly.
struct PixelCase {
  const char* name;
  std::function<void(Canvas&)> draw;
  PixelSet expected;
};

class PainterCanvasPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PainterCanvasPixels, DrawsExactlyTheExpectedPixels) {
  // A fresh 24 by 16 white canvas for each case; every case's coordinates lie inside it except the
  // SetPixel probe at x 30.
  ImageCanvas canvas(24, 16);
  GetParam().draw(canvas);
  EXPECT_EQ(InkedPixels(canvas.Image()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, PainterCanvasPixels,
    ::testing::Values(
        PixelCase{"LineToLeavesOutTheEndPixel",
                  [](Canvas& c) {
                    // From x 2 to x 10 on row 3 this inks x 2..9, 8 pixels, and leaves out x 10.
                    c.MoveTo(2, 3);
                    c.LineTo(10, 3);
                  },
                  Span(2, 9, 3)},
        PixelCase{"LineToChainSetsEveryCornerOnce",
                  [](Canvas& c) {
                    // The second segment starts at (10, 1), which the first one left out, so that
                    // corner is inked once, by the vertical segment.
                    c.MoveTo(1, 1);
                    c.LineTo(10, 1);
                    c.LineTo(10, 5);
                  },
                  Union({Span(1, 9, 1), Column(10, 1, 4)})},
        PixelCase{"LineToBackwardsLeavesOutTheEndPixel",
                  [](Canvas& c) {
                    // Going right to left, the start x 10 is inked and the end x 4 is not, giving
                    // x 5..10.
                    c.MoveTo(10, 2);
                    c.LineTo(4, 2);
                  },
                  Span(5, 10, 2)},
        PixelCase{"LineToUpwardsLeavesOutTheEndPixel",
                  [](Canvas& c) {
                    // Going upwards, rows 9 down to 3 are inked and row 2 is not.
                    c.MoveTo(3, 9);
                    c.LineTo(3, 2);
                  },
                  Column(3, 3, 9)},
        PixelCase{"ZeroLengthLineDrawsNothing",
                  [](Canvas& c) {
                    // With start and end the same, even the start pixel stays white.
                    c.MoveTo(4, 4);
                    c.LineTo(4, 4);
                  },
                  PixelSet{}},
        PixelCase{"PolylineLeavesOutOnlyTheLastPoint",
                  [](Canvas& c) { c.Polyline({QPoint(1, 3), QPoint(6, 3), QPoint(6, 8)}); },
                  Union({Span(1, 6, 3), Column(6, 4, 7)})},
        PixelCase{"RectangleRightAndBottomEdgesOutside",
                  [](Canvas& c) { c.Rectangle(1, 1, 6, 5); },
                  Union({Span(1, 5, 1), Span(1, 5, 4), Column(1, 1, 4), Column(5, 1, 4)})},
        PixelCase{"FillRectRightAndBottomOutside",
                  [](Canvas& c) {
                    // The inked block is x 8..11 by rows 1..3; right 12 and bottom 4 stay white.
                    c.SetBrushColor(clRed);
                    c.FillRect(8, 1, 12, 4);
                  },
                  Union({Span(8, 11, 1), Span(8, 11, 2), Span(8, 11, 3)})},
        PixelCase{"RectangleWithClearPenFillsOnePixelLess",
                  [](Canvas& c) {
                    // With no outline, Rectangle(2, 2, 5, 5) fills only x 2..3 by rows 2..3, one
                    // pixel less each way than FillRect over the same corners.
                    c.SetPenStyle(PenStyle::Clear);
                    c.SetBrushColor(clRed);
                    c.Rectangle(2, 2, 5, 5);
                  },
                  Union({Span(2, 3, 2), Span(2, 3, 3)})},
        PixelCase{"FillRectWithClearBrushDrawsNothing",
                  [](Canvas& c) {
                    // A clear brush makes FillRect draw nothing at all.
                    c.SetBrushStyle(BrushStyle::Clear);
                    c.FillRect(0, 0, 10, 10);
                  },
                  PixelSet{}},
        PixelCase{"ClearPenDrawsNoLine",
                  [](Canvas& c) {
                    // A clear pen suppresses both LineTo and Polyline.
                    c.SetPenStyle(PenStyle::Clear);
                    c.MoveTo(0, 0);
                    c.LineTo(10, 0);
                    c.Polyline({QPoint(0, 2), QPoint(9, 2)});
                  },
                  PixelSet{}},
        PixelCase{"DottedPenThreeOnThreeOff",
                  [](Canvas& c) {
                    // The line covers x 0..12 on row 1. Three on, three off gives x 0..2 on, 3..5
                    // off, 6..8 on, 9..11 off, and x 12 on as the start of the next run.
                    c.SetPenStyle(PenStyle::Dot);
                    c.MoveTo(0, 1);
                    c.LineTo(13, 1);
                  },
                  Union({Span(0, 2, 1), Span(6, 8, 1), Span(12, 12, 1)})},
        PixelCase{"SetPixel",
                  [](Canvas& c) {
                    // The second pixel lies past the 24-pixel width.
                    c.SetPixel(3, 4, clBlue);
                    c.SetPixel(30, 4, clBlue);  // outside: ignored
                  },
                  PixelSet{{3, 4}}}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST(PainterCanvas, DrawsInThePenColourOfTheColourInteger) {
  ImageCanvas canvas(8, 8);
  canvas.SetPenColor(0x0080FF);  // orange: red FF, green 80, blue 00
  canvas.MoveTo(0, 2);
  canvas.LineTo(5, 2);
  const QImage image = canvas.Image();
  // The image holds the colour as RGB, and Pixel turns it back into the same integer.
  EXPECT_EQ(QColor(image.pixel(1, 2)), QColor(255, 128, 0));
  EXPECT_EQ(canvas.Pixel(1, 2), 0x0080FF);
  EXPECT_EQ(canvas.Pixel(1, 3), clWhite);
  // Both x -1 and x 8, the width itself, lie outside the 8-pixel canvas and give kColorInvalid.
  EXPECT_EQ(canvas.Pixel(-1, 0), kColorInvalid);
  EXPECT_EQ(canvas.Pixel(8, 0), kColorInvalid);
}

// Sloped lines in all four directions: one pixel per step of the major axis,
// the start pixel drawn, the end pixel not (the pixels in between are the
// rasteriser's).
TEST(PainterCanvas, SlopedLinesStartAtTheStartAndStopBeforeTheEnd) {
  // Two segments, each drawn forwards and backwards. The first has a major axis of 6, along y. The
  // second has 10, along x.
  const QPoint ends[][2] = {{{5, 1}, {7, 7}}, {{7, 7}, {5, 1}}, {{2, 9}, {12, 5}}, {{12, 5}, {2, 9}}};
  for (const auto& e : ends) {
    ImageCanvas canvas(16, 12);
    canvas.MoveTo(e[0].x(), e[0].y());
    canvas.LineTo(e[1].x(), e[1].y());
    const PixelSet inked = InkedPixels(canvas.Image());
    // One pixel per major step with the end left out gives exactly major pixels, e.g. 6 for (5, 1)
    // to (7, 7).
    const int major = std::max(std::abs(e[1].x() - e[0].x()), std::abs(e[1].y() - e[0].y()));
    EXPECT_EQ(static_cast<int>(inked.size()), major) << e[0].x() << "," << e[0].y();
    EXPECT_TRUE(inked.count({e[0].x(), e[0].y()})) << e[0].x() << "," << e[0].y();
    EXPECT_FALSE(inked.count({e[1].x(), e[1].y()})) << e[1].x() << "," << e[1].y();
  }
}

TEST(PainterCanvas, XorPolylineSetsEveryCornerOnce) {
  ImageCanvas canvas(24, 16);
  // White xored onto white gives black, and a second pass over a pixel would turn it white again.
  // The exact set therefore proves each corner is drawn once and the last point (3, 3) not at all.
  canvas.SetPenColor(clWhite);
  canvas.SetPenMode(PenMode::Xor);
  canvas.Polyline({QPoint(2, 2), QPoint(8, 2), QPoint(8, 7), QPoint(3, 7), QPoint(3, 3)});
  const PixelSet expected = Union({Span(2, 8, 2), Column(8, 3, 7), Span(3, 7, 7), Column(3, 4, 6)});
  EXPECT_EQ(InkedPixels(canvas.Image()), expected);
}

TEST(PainterCanvas, RectangleFillsTheInsideWithTheBrushAndOutlinesWithThePen) {
  ImageCanvas canvas(12, 12);
  canvas.SetPenColor(clBlue);
  canvas.SetBrushColor(clRed);
  // The outline runs on x and y 1 and 6, the brush fills 2..5 inside, and 7 is outside.
  canvas.Rectangle(1, 1, 7, 7);
  EXPECT_EQ(canvas.Pixel(1, 1), clBlue);
  EXPECT_EQ(canvas.Pixel(6, 6), clBlue);
  EXPECT_EQ(canvas.Pixel(3, 3), clRed);
  EXPECT_EQ(canvas.Pixel(7, 7), clWhite);
}

TEST(PainterCanvas, XorModeTwiceRestoresAndNotModeInverts) {
  ImageCanvas canvas(10, 4, clBlack);
  // On black, xoring 0x00FF00 gives 0x00FF00; the same line again gives black back.
  canvas.SetPenColor(0x00FF00);
  canvas.SetPenMode(PenMode::Xor);
  canvas.MoveTo(0, 1);
  canvas.LineTo(6, 1);
  EXPECT_EQ(canvas.Pixel(2, 1), 0x00FF00);
  canvas.MoveTo(0, 1);
  canvas.LineTo(6, 1);
  EXPECT_EQ(canvas.Pixel(2, 1), clBlack);

  // Not inverts the black row to white whatever the pen colour, here still 0x00FF00.
  canvas.SetPenMode(PenMode::Not);
  canvas.MoveTo(0, 2);
  canvas.LineTo(6, 2);
  EXPECT_EQ(canvas.Pixel(2, 2), clWhite);
  // The image stays opaque: the xor must not touch alpha.
  EXPECT_EQ(qAlpha(canvas.Image().pixel(2, 2)), 255);
}

TEST(PainterCanvas, NotXorDrawsThePenOnWhiteAndTwiceRestores) {
  ImageCanvas canvas(10, 4);
  // NotXor gives ~(pen ^ pixel) over 24 bits; on white that is the pen colour itself.
  canvas.SetPen({clGreen, 1, PenStyle::Solid, PenMode::NotXor});
  canvas.MoveTo(0, 1);
  canvas.LineTo(6, 1);
  EXPECT_EQ(canvas.Pixel(2, 1), clGreen);
  // Over another colour it mixes, and a second line restores that colour.
  canvas.SetPen({clRed, 1, PenStyle::Solid, PenMode::Copy});
  canvas.MoveTo(0, 2);
  canvas.LineTo(6, 2);
  canvas.SetPen({clGreen, 1, PenStyle::Solid, PenMode::NotXor});
  canvas.MoveTo(3, 0);
  canvas.LineTo(3, 4);
  // Green over red gives the inverted xor of the two, masked to 24 bits so no high byte appears.
  EXPECT_EQ(canvas.Pixel(3, 2), ColorValue(~(clGreen ^ clRed) & 0xFFFFFF));
  canvas.MoveTo(3, 0);
  canvas.LineTo(3, 4);
  EXPECT_EQ(canvas.Pixel(3, 2), clRed);
  // (3, 1) was green: the first pass makes it white and the second makes it green again.
  EXPECT_EQ(canvas.Pixel(3, 1), clGreen);  // the first line's pixel, twice crossed
  // The vertical line covers rows 0..3, and two NotXor passes bring (3, 0) back to white.
  EXPECT_EQ(canvas.Pixel(3, 0), clWhite);
  EXPECT_EQ(qAlpha(canvas.Image().pixel(3, 2)), 255);
}

TEST(PainterCanvas, WidePenIsDrawnSolidAndThick) {
  ImageCanvas canvas(24, 12);
  canvas.SetPenWidth(3);
  canvas.SetPenStyle(PenStyle::Dot);  // ignored above width 1
  canvas.MoveTo(4, 5);
  canvas.LineTo(18, 5);
  // A wide pen also inks the end pixel x 18 and spans rows 4..6, while row 8 stays white.
  for (int x = 4; x <= 18; ++x) EXPECT_EQ(canvas.Pixel(x, 5), clBlack) << x;
  EXPECT_EQ(canvas.Pixel(10, 4), clBlack);
  EXPECT_EQ(canvas.Pixel(10, 6), clBlack);
  EXPECT_EQ(canvas.Pixel(10, 8), clWhite);
}

TEST(PainterCanvas, TextOutFillsTheCellWithASolidBrushOnly) {
  // The background is black, so the brush-coloured cell and the red glyphs both stand out from it.
  ImageCanvas canvas(200, 60, clBlack);
  canvas.SetFont({QStringLiteral("Arial"), 12, clRed, kFontRegular});
  canvas.SetBrushColor(clWhite);
  canvas.TextOut(10, 5, QStringLiteral("HIJ"));
  const int w = canvas.TextWidth(QStringLiteral("HIJ"));
  const int h = canvas.TextHeight(QStringLiteral("HIJ"));
  ASSERT_GT(w, 10);
  ASSERT_GT(h, 8);
  // TextOut leaves the pen at the text's right end, on the same y.
  EXPECT_EQ(canvas.PenPos(), QPoint(10 + w, 5));
  // The cell's corners are brush colour; something inside is the font colour.
  EXPECT_EQ(canvas.Pixel(10, 5), clWhite);
  EXPECT_EQ(canvas.Pixel(10 + w - 1, 5 + h - 1), clWhite);
  // The pixel just past the cell's right edge keeps the background.
  EXPECT_EQ(canvas.Pixel(10 + w, 5), clBlack);
  bool red = false;
  for (int y = 5; y < 5 + h; ++y) {
    for (int x = 10; x < 10 + w; ++x) red = red || canvas.Pixel(x, y) == clRed;
  }
  EXPECT_TRUE(red);

  // With a clear brush no cell is filled, so the corner keeps the black background.
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.TextOut(10, 35, QStringLiteral("HIJ"));
  EXPECT_EQ(canvas.Pixel(10, 35), clBlack);
}

TEST(PainterCanvas, TextMetricsFollowTheFontSize) {
  ImageCanvas canvas(10, 10);
  canvas.SetFont({QStringLiteral("Arial"), 10, clBlack, kFontRegular});
  const int small = canvas.TextWidth(QStringLiteral("D1 AVR V1"));
  const int smallHeight = canvas.TextHeight(QString());
  canvas.SetFontSize(20);
  // Doubling the size is checked against 1.5 times the old metrics to leave room for rounding in
  // the font.
  EXPECT_GT(canvas.TextWidth(QStringLiteral("D1 AVR V1")), small * 3 / 2);
  EXPECT_GT(canvas.TextHeight(QString()), smallHeight * 3 / 2);
  EXPECT_EQ(canvas.TextWidth(QString()), 0);
}

TEST(PainterCanvas, UnboundCanvasIgnoresDrawingAndKeepsItsState) {
  // A default-built QPainterCanvas has no image: drawing does nothing, setters still store their
  // values, Pixel is invalid and Width is 0.
  QPainterCanvas canvas;
  canvas.SetPenColor(clRed);
  canvas.MoveTo(1, 1);
  canvas.LineTo(5, 5);
  canvas.TextOut(0, 0, QStringLiteral("x"));
  EXPECT_EQ(canvas.Pen().color, clRed);
  EXPECT_EQ(canvas.Pixel(1, 1), kColorInvalid);
  EXPECT_EQ(canvas.Width(), 0);
}

TEST(ImageCanvasTest, ResizeClearsThePictureAndKeepsTheState) {
  ImageCanvas canvas(10, 10);
  canvas.SetPenColor(clRed);
  canvas.SetPixel(1, 1, clBlue);
  // The new picture is filled with the given colour, the clip rectangle covers the new size and
  // the pen is kept.
  canvas.Resize(30, 20, clYellow);
  EXPECT_EQ(canvas.Width(), 30);
  EXPECT_EQ(canvas.Height(), 20);
  EXPECT_EQ(canvas.ClipRect(), QRect(0, 0, 30, 20));
  EXPECT_EQ(canvas.Pixel(1, 1), clYellow);
  EXPECT_EQ(canvas.Pen().color, clRed);
}

// --- recording canvas --------------------------------------------------------------

TEST(RecordingCanvasTest, RecordsEveryCallWithArgumentsAndState) {
  // Only drawing calls are logged, 8 here; the setters are not logged but are copied into each
  // later call's pen, brush or font.
  RecordingCanvas canvas(800, 600);
  canvas.SetPenColor(clRed);
  canvas.SetPenWidth(3);
  canvas.MoveTo(10, 20);
  canvas.LineTo(30, 40);
  canvas.SetPenStyle(PenStyle::Dot);
  canvas.SetPenMode(PenMode::Xor);
  canvas.LineTo(50, 40);
  canvas.SetBrushColor(clAqua);
  canvas.Rectangle(1, 2, 3, 4);
  canvas.FillRect(5, 6, 7, 8);
  canvas.Ellipse(9, 10, 11, 12);
  canvas.SetFont({QStringLiteral("System"), 10, clBlue, kFontBold | kFontItalic});
  canvas.TextOut(100, 200, QStringLiteral("D1"));
  canvas.SetPixel(7, 7, clLime);

  const auto& calls = canvas.Calls();
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].op, CanvasOp::MoveTo);
  EXPECT_EQ(calls[0].x1, 10);
  EXPECT_EQ(calls[0].y1, 20);

  EXPECT_EQ(calls[1].op, CanvasOp::LineTo);
  // LineTo logs the current position as its start and the target as its end.
  EXPECT_EQ(QPoint(calls[1].x1, calls[1].y1), QPoint(10, 20));
  EXPECT_EQ(QPoint(calls[1].x2, calls[1].y2), QPoint(30, 40));
  EXPECT_EQ(calls[1].pen, (CanvasPen{clRed, 3, PenStyle::Solid, PenMode::Copy}));

  // The second LineTo starts where the first one ended.
  EXPECT_EQ(QPoint(calls[2].x1, calls[2].y1), QPoint(30, 40));
  EXPECT_EQ(calls[2].pen, (CanvasPen{clRed, 3, PenStyle::Dot, PenMode::Xor}));

  EXPECT_EQ(calls[3].op, CanvasOp::Rectangle);
  EXPECT_EQ(calls[3].brush.color, clAqua);
  EXPECT_EQ((std::array{calls[4].x1, calls[4].y1, calls[4].x2, calls[4].y2}), (std::array{5, 6, 7, 8}));
  EXPECT_EQ(calls[5].op, CanvasOp::Ellipse);

  EXPECT_EQ(calls[6].op, CanvasOp::TextOut);
  EXPECT_EQ(calls[6].text, QStringLiteral("D1"));
  EXPECT_EQ(calls[6].font, (CanvasFont{QStringLiteral("System"), 10, clBlue, kFontBold | kFontItalic}));

  EXPECT_EQ(calls[7].op, CanvasOp::SetPixel);
  EXPECT_EQ(calls[7].color, clLime);
  // SetPixel is also kept in a pixel store, which is white elsewhere and invalid at x 800, the
  // width.
  EXPECT_EQ(canvas.Pixel(7, 7), clLime);
  EXPECT_EQ(canvas.Pixel(8, 7), clWhite);
  EXPECT_EQ(canvas.Pixel(800, 7), kColorInvalid);
  EXPECT_FALSE(calls[6].ToString().isEmpty());
}

TEST(RecordingCanvasTest, LinesFlattenLineToAndPolylineInOrder) {
  RecordingCanvas canvas;
  canvas.SetPenColor(clGreen);
  canvas.MoveTo(0, 0);
  canvas.LineTo(5, 0);
  canvas.SetPenWidth(2);
  canvas.Polyline({QPoint(1, 1), QPoint(2, 2), QPoint(3, 1)});
  canvas.LineTo(5, 5);  // Polyline leaves the current position alone

  // LineTo gives one line and the three-point Polyline two, each with the pen current at its call:
  // 4 in total.
  const std::vector<RecordedLine> lines = canvas.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].from, QPoint(0, 0));
  EXPECT_EQ(lines[0].to, QPoint(5, 0));
  EXPECT_EQ(lines[0].pen.width, 1);
  EXPECT_EQ(lines[1].from, QPoint(1, 1));
  EXPECT_EQ(lines[1].to, QPoint(2, 2));
  EXPECT_EQ(lines[2].to, QPoint(3, 1));
  EXPECT_EQ(lines[2].pen.width, 2);
  // The Polyline did not move the position, so the last LineTo starts at (5, 0).
  EXPECT_EQ(lines[3].from, QPoint(5, 0));
  EXPECT_EQ(lines[3].to, QPoint(5, 5));
  for (const RecordedLine& l : lines) EXPECT_EQ(l.pen.color, clGreen);
  // Count and CallsOf count logged calls, not the segments in them.
  EXPECT_EQ(canvas.Count(CanvasOp::Polyline), 1);
  EXPECT_EQ(canvas.CallsOf(CanvasOp::LineTo).size(), 2u);
}

TEST(RecordingCanvasTest, TextMetricIsFixedAndTextOutMovesThePen) {
  RecordingCanvas canvas;
  canvas.SetFontSize(30);  // does not matter
  // By default each character is 8 wide and 16 high whatever the font.
  EXPECT_EQ(canvas.TextWidth(QStringLiteral("INFO  ")), 6 * 8);
  EXPECT_EQ(canvas.TextHeight(QStringLiteral("x")), 16);
  canvas.SetTextMetric(5, 9);
  EXPECT_EQ(canvas.TextWidth(QStringLiteral("AVF")), 15);
  canvas.TextOut(10, 20, QStringLiteral("AVF"));
  // With 5 per character, "AVF" is 15 wide, so the pen ends at 10 + 15 = 25 on row 20.
  EXPECT_EQ(canvas.PenPos(), QPoint(25, 20));
  canvas.TextOut(0, 0, QStringLiteral("V6"));
  EXPECT_EQ(canvas.TextStrings(), QStringList({"AVF", "V6"}));
  ASSERT_EQ(canvas.Texts().size(), 2u);
  EXPECT_EQ(canvas.Texts()[0].pos, QPoint(10, 20));
}

TEST(RecordingCanvasTest, ClearForgetsCallsButKeepsState) {
  RecordingCanvas canvas;
  canvas.SetPenColor(clRed);
  canvas.MoveTo(3, 4);
  canvas.SetPixel(1, 1, clBlue);
  // Clear empties the log and whitens the pixel store, but keeps the pen and the position.
  canvas.Clear();
  EXPECT_TRUE(canvas.Calls().empty());
  EXPECT_EQ(canvas.Pixel(1, 1), clWhite);
  EXPECT_EQ(canvas.Pen().color, clRed);
  EXPECT_EQ(canvas.PenPos(), QPoint(3, 4));
}

}  // namespace
}  // namespace vantrel
