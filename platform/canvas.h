#pragma once
// The drawing surface of windows, printers and images: a pen, a brush and a
// font as state, a current position, and the drawing calls the layouts use.
// Coordinates are device pixels (printer dots on a printer), y downwards.
//
// Pixel rules, kept from the platform the layouts were written for, because
// their integer geometry relies on them:
// - LineTo draws from the current position to (x, y) and moves the current
//   position there. With a pen of width 1 the end pixel is not drawn, so a
//   polyline of LineTo calls sets every pixel once. Wider pens have round
//   ends and joins (the end point then lies inside the cap).
// - Polyline draws the same segments as MoveTo + LineTo calls but neither
//   uses nor changes the current position.
// - Rectangle and Ellipse take a bounding box whose right and bottom edges
//   are outside: Rectangle(0, 0, 10, 10) covers pixels 0 to 9. The outline is
//   drawn with the pen and the inside filled with the brush; with a clear pen
//   the filled area is one pixel smaller to the right and bottom.
// - FillRect fills x1 .. x2 - 1, y1 .. y2 - 1 with the brush (pen and pen mode
//   do not apply); nothing with a clear brush.
// - TextOut puts the top-left corner of the text cell at (x, y) in the font
//   colour; with a solid brush the cell (TextWidth × TextHeight) is first
//   filled with the brush colour, with a clear brush the text is transparent.
//   The current position moves to (x + TextWidth, y).
// - Pen styles other than solid apply to pens of width 1; wider pens draw
//   solid. The gaps of dashed and dotted lines are left transparent.
// - The pen mode applies to lines, rectangles and ellipses (outline and
//   fill), not to FillRect, text or pixels. Xor, Not and NotXor need a raster surface
//   (an image); on a printer they draw as Copy.
// - Pixel reads return kColorInvalid outside the surface and on surfaces that
//   cannot be read back.

#include <initializer_list>
#include <span>
#include <vector>

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include "platform/colors.h"
#include "platform/fonts.h"

class QFont;
class QPaintDevice;

namespace vantrel {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
// NotXor: not (pen xor screen); on white it draws the pen's own colour, and
// drawing the same line twice restores what was there.
enum class PenMode { Copy, Xor, Not, NotXor };
enum class BrushStyle { Solid, Clear };

struct CanvasPen {
  ColorValue color = clBlack;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
  ColorValue color = clWhite;
  BrushStyle style = BrushStyle::Solid;
  bool operator==(const CanvasBrush&) const = default;
};

struct CanvasFont {
  QString name = QStringLiteral("MS Sans Serif");
  int size = 8;  // points; negative: character height in pixels (see MakeFont)
  ColorValue color = clBlack;
  int style = kFontRegular;  // FontStyle bits
  bool operator==(const CanvasFont&) const = default;
};

QFont ToQFont(const CanvasFont& font);

class Canvas {
 public:
  virtual ~Canvas() = default;

  // --- state -------------------------------------------------------------
  const CanvasPen& Pen() const { return pen_; }
  void SetPen(const CanvasPen& pen) { pen_ = pen; }
  void SetPenColor(ColorValue color) { pen_.color = color; }
  void SetPenWidth(int width) { pen_.width = width; }
  void SetPenStyle(PenStyle style) { pen_.style = style; }
  void SetPenMode(PenMode mode) { pen_.mode = mode; }

  const CanvasBrush& Brush() const { return brush_; }
  void SetBrush(const CanvasBrush& brush) { brush_ = brush; }
  void SetBrushColor(ColorValue color) { brush_.color = color; }
  void SetBrushStyle(BrushStyle style) { brush_.style = style; }

  const CanvasFont& Font() const { return font_; }
  void SetFont(const CanvasFont& font) { font_ = font; }
  void SetFontName(const QString& name) { font_.name = name; }
  void SetFontSize(int size) { font_.size = size; }
  void SetFontColor(ColorValue color) { font_.color = color; }
  void SetFontStyle(int styleBits) { font_.style = styleBits; }

  QPoint PenPos() const { return penPos_; }

  // --- drawing -----------------------------------------------------------
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const QRect& r) { Rectangle(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
  void FillRect(int x1, int y1, int x2, int y2);
  void FillRect(const QRect& r) { FillRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }
  void Ellipse(int x1, int y1, int x2, int y2);
  void Polyline(std::span<const QPoint> points);
  void Polyline(const std::vector<QPoint>& points) { Polyline(std::span<const QPoint>(points)); }
  void Polyline(const QList<QPoint>& points) {
    Polyline(std::span<const QPoint>(points.constData(), static_cast<size_t>(points.size())));
  }
  void Polyline(std::initializer_list<QPoint> points) {
    Polyline(std::span<const QPoint>(points.begin(), points.size()));
  }
  void TextOut(int x, int y, const QString& text);
  void SetPixel(int x, int y, ColorValue color);

  // --- queries -----------------------------------------------------------
  virtual int TextWidth(const QString& text) const = 0;
  virtual int TextHeight(const QString& text) const = 0;
  virtual ColorValue Pixel(int x, int y) const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  QRect ClipRect() const { return QRect(0, 0, Width(), Height()); }

 protected:
  virtual void DoMoveTo(QPoint /*to*/) {}
  virtual void DoLineTo(QPoint from, QPoint to) = 0;
  virtual void DoRectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void DoFillRect(int x1, int y1, int x2, int y2) = 0;
  virtual void DoEllipse(int x1, int y1, int x2, int y2) = 0;
  virtual void DoPolyline(std::span<const QPoint> points) = 0;
  virtual void DoTextOut(int x, int y, const QString& text) = 0;
  virtual void DoSetPixel(int x, int y, ColorValue color) = 0;

 private:
  CanvasPen pen_;
  CanvasBrush brush_;
  CanvasFont font_;
  QPoint penPos_{0, 0};
};

// A canvas over a QPainter: images, printers, PDF devices. The painter (not
// owned) may be bound and unbound; the pen, brush and font state stays with
// the canvas, so a printer's font can be set before its document starts.
// While unbound, drawing does nothing and text metrics are those of the
// metrics device when one is set, else of the screen.
class QPainterCanvas : public Canvas {
 public:
  QPainterCanvas() = default;
  explicit QPainterCanvas(QPainter* painter) { Bind(painter); }

  void Bind(QPainter* painter);
  void Unbind() { Bind(nullptr); }
  QPainter* Painter() const { return painter_; }
  // Device for text metrics and size while unbound (not owned).
  void SetMetricsDevice(QPaintDevice* device) { metricsDevice_ = device; }

  int TextWidth(const QString& text) const override;
  int TextHeight(const QString& text) const override;
  ColorValue Pixel(int x, int y) const override;
  int Width() const override;
  int Height() const override;

 protected:
  void DoLineTo(QPoint from, QPoint to) override;
  void DoRectangle(int x1, int y1, int x2, int y2) override;
  void DoFillRect(int x1, int y1, int x2, int y2) override;
  void DoEllipse(int x1, int y1, int x2, int y2) override;
  void DoPolyline(std::span<const QPoint> points) override;
  void DoTextOut(int x, int y, const QString& text) override;
  void DoSetPixel(int x, int y, ColorValue color) override;

 private:
  QPaintDevice* Device() const;
  bool OnePixelPen() const;
  // Sets the painter's pen, brush and composition for a shape; false when
  // there is nothing to draw.
  void ApplyShapeState(bool withBrush);
  void ApplyCopyMode();

  QPainter* painter_ = nullptr;
  QPaintDevice* metricsDevice_ = nullptr;
};

// A canvas that owns its image (32-bit RGB): for windows that draw outside
// paint events and show the image, and for pixel-exact tests.
class ImageCanvas : public QPainterCanvas {
 public:
  ImageCanvas(int width, int height, ColorValue fill = clWhite);
  ImageCanvas(const ImageCanvas&) = delete;
  ImageCanvas& operator=(const ImageCanvas&) = delete;

  // A copy of the picture as it stands.
  QImage Image() const;
  // The picture itself, to be drawn on screen at once without a copy; a
  // reference that must not be kept past the next drawing call or Resize.
  const QImage& Pixels() const { return image_; }
  // New size; the picture is cleared to fill. Pen, brush and font are kept.
  void Resize(int width, int height, ColorValue fill = clWhite);

 private:
  QImage image_;
  QPainter painter_;  // after image_: it paints on it
};

// --- recording canvas ------------------------------------------------------

enum class CanvasOp { MoveTo, LineTo, Rectangle, FillRect, Ellipse, Polyline, TextOut, SetPixel };

// One drawing call with its arguments and the state it was made in.
struct CanvasCall {
  CanvasOp op = CanvasOp::MoveTo;
  // MoveTo, TextOut, SetPixel: (x1, y1). LineTo: from (x1, y1) to (x2, y2).
  // Rectangle, FillRect, Ellipse: the corners as passed.
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  std::vector<QPoint> points;  // Polyline
  QString text;                // TextOut
  ColorValue color = 0;        // SetPixel
  CanvasPen pen;
  CanvasBrush brush;
  CanvasFont font;

  QString ToString() const;  // for test failure messages
};

// A straight segment, from LineTo or from one step of a Polyline.
struct RecordedLine {
  QPoint from;
  QPoint to;
  CanvasPen pen;
};

struct RecordedText {
  QPoint pos;
  QString text;
  CanvasFont font;
  CanvasBrush brush;
};

// Records every drawing call. Text metrics are fixed and deterministic:
// every character is CharWidth() wide and every text LineHeight() high,
// whatever the font. Pixel reads return the colour last set with SetPixel,
// else the background colour (white by default).
class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(int width = 640, int height = 480) : width_(width), height_(height) {}

  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetTextMetric(int charWidth, int lineHeight) {
    charWidth_ = charWidth;
    lineHeight_ = lineHeight;
  }
  int CharWidth() const { return charWidth_; }
  int LineHeight() const { return lineHeight_; }
  void SetBackground(ColorValue color) { background_ = color; }

  const std::vector<CanvasCall>& Calls() const { return calls_; }
  std::vector<CanvasCall> CallsOf(CanvasOp op) const;
  int Count(CanvasOp op) const;
  std::vector<RecordedLine> Lines() const;
  std::vector<RecordedText> Texts() const;
  QStringList TextStrings() const;
  // Forgets the calls (and set pixels); the state and current position stay.
  void Clear();

  int TextWidth(const QString& text) const override;
  int TextHeight(const QString& text) const override;
  ColorValue Pixel(int x, int y) const override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }

 protected:
  void DoMoveTo(QPoint to) override;
  void DoLineTo(QPoint from, QPoint to) override;
  void DoRectangle(int x1, int y1, int x2, int y2) override;
  void DoFillRect(int x1, int y1, int x2, int y2) override;
  void DoEllipse(int x1, int y1, int x2, int y2) override;
  void DoPolyline(std::span<const QPoint> points) override;
  void DoTextOut(int x, int y, const QString& text) override;
  void DoSetPixel(int x, int y, ColorValue color) override;

 private:
  CanvasCall& Add(CanvasOp op, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);

  int width_;
  int height_;
  int charWidth_ = 8;
  int lineHeight_ = 16;
  ColorValue background_ = clWhite;
  std::vector<CanvasCall> calls_;
};

}  // namespace vantrel
