/*
 * Canvas keeps the pen, brush, font and current position itself and hands each drawing call to a
 * Do* hook, so every subclass sees the same state and position rules. QPainterCanvas turns the
 * hooks into QPainter calls and keeps the layouts' pixel rules: one-pixel lines lose their end
 * pixel, and boxes leave out their right and bottom edges. Each shape sets the painter's pen,
 * brush and composition from the canvas state through ApplyShapeState; fills, text and pixels use
 * plain copy mode. ImageCanvas owns an image and a painter bound to it, and RecordingCanvas stores
 * each call with the state it was made in, for tests.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPen>

namespace vantrel {

// The font is built anew on each call; its colour is not part of a QFont and is applied as a pen
// in DoTextOut.
QFont ToQFont(const CanvasFont& font) { return MakeFont(font.name, font.size, font.style); }

// --- Canvas ------------------------------------------------------------------

void Canvas::MoveTo(int x, int y) {
  // The position is set before the hook, so the hook receives the new position.
  penPos_ = QPoint(x, y);
  DoMoveTo(penPos_);
}

void Canvas::LineTo(int x, int y) {
  // The start is taken before penPos_ is overwritten, so the hook gets both ends of the segment.
  const QPoint from = penPos_;
  penPos_ = QPoint(x, y);
  DoLineTo(from, penPos_);
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) { DoRectangle(x1, y1, x2, y2); }

void Canvas::FillRect(int x1, int y1, int x2, int y2) { DoFillRect(x1, y1, x2, y2); }

void Canvas::Ellipse(int x1, int y1, int x2, int y2) { DoEllipse(x1, y1, x2, y2); }

void Canvas::Polyline(std::span<const QPoint> points) { DoPolyline(points); }

void Canvas::TextOut(int x, int y, const QString& text) {
  DoTextOut(x, y, text);
  // The advance uses the subclass's TextWidth with the current font; e.g. RecordingCanvas at 8
  // pixels per character, "abc" at x = 10 leaves the position at (34, y).
  penPos_ = QPoint(x + TextWidth(text), y);
}

void Canvas::SetPixel(int x, int y, ColorValue color) { DoSetPixel(x, y, color); }

// --- QPainterCanvas ------------------------------------------------------------

namespace {

// Dash patterns of the one-pixel styled pens, in pixels (on, off, ...).
QList<qreal> DashPattern(PenStyle style) {
  // Qt dash patterns are in units of the pen width; they are set only on one-pixel pens, so these
  // numbers are pixels.
  switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// Right/bottom-exclusive corners to a QRect of the pixels x1 .. x2 - 1;
// reversed corners are swapped first.
QRect PixelRect(int x1, int y1, int x2, int y2) {
  // E.g. (10, 5, 2, 8): x is swapped to 2 and 10, giving QRect(2, 5, 8, 3), which covers x 2..9
  // and y 5..7.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  return QRect(x1, y1, x2 - x1, y2 - y1);
}

}  // namespace

void QPainterCanvas::Bind(QPainter* painter) { painter_ = painter; }

QPaintDevice* QPainterCanvas::Device() const {
  // Bound painter first, then the metrics device; either may be null.
  if (painter_ != nullptr && painter_->device() != nullptr) return painter_->device();
  return metricsDevice_;
}

int QPainterCanvas::Width() const {
  QPaintDevice* d = Device();
  return d != nullptr ? d->width() : 0;
}

int QPainterCanvas::Height() const {
  QPaintDevice* d = Device();
  return d != nullptr ? d->height() : 0;
}

int QPainterCanvas::TextWidth(const QString& text) const {
  QPaintDevice* d = Device();
  const QFont font = ToQFont(Font());
  // Without a device the font metrics are those of the screen.
  const QFontMetrics fm = d != nullptr ? QFontMetrics(font, d) : QFontMetrics(font);
  return fm.horizontalAdvance(text);
}

int QPainterCanvas::TextHeight(const QString& /*text*/) const {
  // The height of the text cell, the same for every text of one font.
  QPaintDevice* d = Device();
  const QFont font = ToQFont(Font());
  const QFontMetrics fm = d != nullptr ? QFontMetrics(font, d) : QFontMetrics(font);
  return fm.height();
}

ColorValue QPainterCanvas::Pixel(int x, int y) const {
  if (painter_ == nullptr || painter_->device() == nullptr) return kColorInvalid;
  // Only a QImage device can be read back; the type is checked before the static_cast, so printers
  // and other devices give kColorInvalid.
  if (painter_->device()->devType() != QInternal::Image) return kColorInvalid;
  const auto* image = static_cast<const QImage*>(painter_->device());
  // valid() rejects coordinates outside the image.
  if (!image->valid(x, y)) return kColorInvalid;
  return FromQRgb(image->pixel(x, y));
}

// Resets any Xor, Not or NotXor left by the last shape, so fills, text and pixels never use the
// pen mode.
void QPainterCanvas::ApplyCopyMode() { painter_->setCompositionMode(QPainter::CompositionMode_SourceOver); }

void QPainterCanvas::ApplyShapeState(bool withBrush) {
  const CanvasPen& p = Pen();
  // No outline, so Rectangle and Ellipse draw only their fill.
  if (p.style == PenStyle::Clear) {
    painter_->setPen(Qt::NoPen);
  } else {
    // A width of zero or less draws as one pixel, the same test OnePixelPen uses.
    const int width = std::max(1, p.width);
    QPen pen(ToQColor(p.color));
    pen.setWidth(width);
    if (width == 1) {
      // Both ends drawn; the callers shorten lines by their end pixel.
      pen.setCapStyle(Qt::SquareCap);
      pen.setJoinStyle(Qt::MiterJoin);
      // Dashes only on one-pixel pens; wider pens stay solid.
      if (p.style != PenStyle::Solid) pen.setDashPattern(DashPattern(p.style));
    } else {
      // Round caps put the end point inside the cap of a wide line.
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    painter_->setPen(pen);
  }
  // Lines pass false, so they never fill; shapes fill only with a solid brush.
  if (withBrush && Brush().style == BrushStyle::Solid) {
    painter_->setBrush(ToQColor(Brush().color));
  } else {
    painter_->setBrush(Qt::NoBrush);
  }
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  QPaintEngine* engine = painter_->paintEngine();
  // Raster ops only where the engine supports them; elsewhere (a printer) the mode stays
  // SourceOver, i.e. Copy.
  if (engine != nullptr && engine->hasFeature(QPaintEngine::RasterOpModes)) {
    if (p.mode == PenMode::Xor) mode = QPainter::RasterOp_SourceXorDestination;
    if (p.mode == PenMode::Not) mode = QPainter::RasterOp_NotDestination;
    if (p.mode == PenMode::NotXor) mode = QPainter::RasterOp_NotSourceXorDestination;
  }
  painter_->setCompositionMode(mode);
}

namespace {

// The last pixel of a one-pixel line from a to b before b itself, so that
// drawing a .. that pixel with both ends leaves out b whatever the direction.
QPoint PixelBeforeEnd(QPoint a, QPoint b) {
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int n = xMajor ? std::abs(dx) : std::abs(dy);
  // A line of one step ends at a itself, so only the start pixel is drawn.
  if (n <= 1) return a;
  auto along = [n](int start, int delta) {
    // start + delta * (n - 1) / n, rounded half away from zero.
    const long long num = static_cast<long long>(delta) * (n - 1);
    // E.g. a = (0,0), b = (10,3): n = 10, num = 27, (54 + 10) / 20 = 3, so the result is (9,3);
    // for b = (-10,-3), (-54 - 10) / 20 truncates to -3, giving the mirror (-9,-3).
    const long long rounded = (2 * num + (num < 0 ? -n : n)) / (2LL * n);
    return start + static_cast<int>(rounded);
  };
  // The major axis steps back exactly one pixel; the minor axis is interpolated at (n - 1) / n of
  // the way.
  if (xMajor) return QPoint(b.x() - (dx > 0 ? 1 : -1), along(a.y(), dy));
  return QPoint(along(a.x(), dx), b.y() - (dy > 0 ? 1 : -1));
}

}  // namespace

bool QPainterCanvas::OnePixelPen() const { return std::max(1, Pen().width) == 1; }

void QPainterCanvas::DoLineTo(QPoint from, QPoint to) {
  // A zero-length segment draws nothing, as it would only be its own end pixel.
  if (painter_ == nullptr || Pen().style == PenStyle::Clear || from == to) return;
  ApplyShapeState(false);
  // Shortened before drawing because the square-capped pen sets both end pixels.
  if (OnePixelPen()) to = PixelBeforeEnd(from, to);
  painter_->drawLine(from, to);
}

void QPainterCanvas::DoPolyline(std::span<const QPoint> points) {
  if (painter_ == nullptr || Pen().style == PenStyle::Clear || points.size() < 2) return;
  ApplyShapeState(false);
  if (!OnePixelPen()) {
    // Wide pens draw as given; their end point lies inside the round cap.
    painter_->drawPolyline(points.data(), static_cast<int>(points.size()));
    return;
  }
  // Copied because the span is const and the last point is changed.
  std::vector<QPoint> shortened(points.begin(), points.end());
  // Repeated end points would leave no last segment to shorten.
  while (shortened.size() > 1 && shortened.back() == shortened[shortened.size() - 2]) shortened.pop_back();
  // All points equal: nothing is drawn.
  if (shortened.size() < 2) return;
  QPoint& last = shortened.back();
  last = PixelBeforeEnd(shortened[shortened.size() - 2], last);
  painter_->drawPolyline(shortened.data(), static_cast<int>(shortened.size()));
}

void QPainterCanvas::DoRectangle(int x1, int y1, int x2, int y2) {
  if (painter_ == nullptr) return;
  // E.g. Rectangle(0, 0, 10, 10) gives r = 10 × 10, drawn as QRect(0, 0, 9, 9), whose one-pixel
  // outline covers pixels 0 to 9.
  const QRect r = PixelRect(x1, y1, x2, y2);
  // An empty box (equal corners on either axis) draws nothing.
  if (r.width() < 1 || r.height() < 1) return;
  ApplyShapeState(true);
  if (Pen().style == PenStyle::Clear) {
    // Without an outline only the inside is filled: one pixel less.
    if (Brush().style == BrushStyle::Solid && r.width() > 1 && r.height() > 1) {
      // E.g. a 10 × 10 box fills pixels 0 to 8; fillRect uses the composition ApplyShapeState set,
      // so the pen mode applies here too.
      painter_->fillRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1), ToQColor(Brush().color));
    }
    return;
  }
  // A QRect of width w outlined with a one-pixel pen covers w + 1 pixels.
  painter_->drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

void QPainterCanvas::DoEllipse(int x1, int y1, int x2, int y2) {
  if (painter_ == nullptr) return;
  const QRect r = PixelRect(x1, y1, x2, y2);
  if (r.width() < 1 || r.height() < 1) return;
  ApplyShapeState(true);
  // Shrunk by one for the same reason as the rectangle outline.
  painter_->drawEllipse(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

void QPainterCanvas::DoFillRect(int x1, int y1, int x2, int y2) {
  // The pen plays no part: a clear brush alone makes this draw nothing.
  if (painter_ == nullptr || Brush().style == BrushStyle::Clear) return;
  const QRect r = PixelRect(x1, y1, x2, y2);
  if (r.isEmpty()) return;
  ApplyCopyMode();
  painter_->fillRect(r, ToQColor(Brush().color));
}

void QPainterCanvas::DoTextOut(int x, int y, const QString& text) {
  if (painter_ == nullptr || text.isEmpty()) return;
  ApplyCopyMode();
  painter_->setFont(ToQFont(Font()));
  const QFontMetrics fm = painter_->fontMetrics();
  if (Brush().style == BrushStyle::Solid) {
    // The cell is filled first, with the painter's own metrics for the font just set, so the text
    // lies on top.
    painter_->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), ToQColor(Brush().color));
  }
  painter_->setPen(QPen(ToQColor(Font().color)));
  // drawText takes the baseline, so the ascent is added to make (x, y) the top-left corner of the
  // cell.
  painter_->drawText(QPoint(x, y + fm.ascent()), text);
}

void QPainterCanvas::DoSetPixel(int x, int y, ColorValue color) {
  if (painter_ == nullptr) return;
  ApplyCopyMode();
  // A 1 × 1 fill in the given colour; the brush is not used.
  painter_->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

// --- ImageCanvas ---------------------------------------------------------------

ImageCanvas::ImageCanvas(int width, int height, ColorValue fill)
    : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
  // The image is filled before the painter begins on it; sizes below 1 are raised to 1.
  image_.fill(ToQColor(fill));
  painter_.begin(&image_);
  Bind(&painter_);
}

// A copy, so later drawing does not change what the caller holds.
QImage ImageCanvas::Image() const { return image_.copy(); }

void ImageCanvas::Resize(int width, int height, ColorValue fill) {
  // The canvas lets go of the painter and the painter ends on the old image before that image is
  // replaced, then both are set up again on the new one.
  Unbind();
  painter_.end();
  image_ = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image_.fill(ToQColor(fill));
  painter_.begin(&image_);
  Bind(&painter_);
}

// --- RecordingCanvas -------------------------------------------------------------

namespace {

const char* OpName(CanvasOp op) {
  switch (op) {
    case CanvasOp::MoveTo: return "MoveTo";
    case CanvasOp::LineTo: return "LineTo";
    case CanvasOp::Rectangle: return "Rectangle";
    case CanvasOp::FillRect: return "FillRect";
    case CanvasOp::Ellipse: return "Ellipse";
    case CanvasOp::Polyline: return "Polyline";
    case CanvasOp::TextOut: return "TextOut";
    case CanvasOp::SetPixel: return "SetPixel";
  }
  return "?";
}

// Masked to 32 bits and padded to at least six hex digits.
QString Hex(ColorValue c) { return QStringLiteral("0x%1").arg(static_cast<uint>(c) & 0xFFFFFFFFu, 6, 16, QChar('0')); }

}  // namespace

QString CanvasCall::ToString() const {
  QString s = QString::fromLatin1(OpName(op));
  switch (op) {
    case CanvasOp::MoveTo: s += QStringLiteral(" (%1,%2)").arg(x1).arg(y1); break;
    case CanvasOp::LineTo: s += QStringLiteral(" (%1,%2)-(%3,%4)").arg(x1).arg(y1).arg(x2).arg(y2); break;
    case CanvasOp::Rectangle:
    case CanvasOp::FillRect:
    case CanvasOp::Ellipse: s += QStringLiteral(" (%1,%2,%3,%4)").arg(x1).arg(y1).arg(x2).arg(y2); break;
    case CanvasOp::Polyline:
      s += QStringLiteral(" %1 points").arg(points.size());
      if (!points.empty()) {
        s += QStringLiteral(" (%1,%2)..(%3,%4)")
                 .arg(points.front().x())
                 .arg(points.front().y())
                 .arg(points.back().x())
                 .arg(points.back().y());
      }
      break;
    case CanvasOp::TextOut: s += QStringLiteral(" (%1,%2) \"%3\"").arg(x1).arg(y1).arg(text); break;
    case CanvasOp::SetPixel: s += QStringLiteral(" (%1,%2) %3").arg(x1).arg(y1).arg(Hex(color)); break;
  }
  // Every line ends with the pen, brush and font the call was made in.
  s += QStringLiteral(" pen %1 w%2 s%3 m%4 brush %5 s%6 font %7 %8 %9 st%10")
           .arg(Hex(pen.color))
           .arg(pen.width)
           .arg(static_cast<int>(pen.style))
           .arg(static_cast<int>(pen.mode))
           .arg(Hex(brush.color))
           .arg(static_cast<int>(brush.style))
           .arg(font.name)
           .arg(font.size)
           .arg(Hex(font.color))
           .arg(font.style);
  return s;
}

CanvasCall& RecordingCanvas::Add(CanvasOp op, int x1, int y1, int x2, int y2) {
  // Snapshots the current state; the returned reference lets callers fill in points, text or
  // colour, and stays valid only until the next call is added.
  CanvasCall call;
  call.op = op;
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.pen = Pen();
  call.brush = Brush();
  call.font = Font();
  calls_.push_back(std::move(call));
  return calls_.back();
}

void RecordingCanvas::DoMoveTo(QPoint to) { Add(CanvasOp::MoveTo, to.x(), to.y()); }

void RecordingCanvas::DoLineTo(QPoint from, QPoint to) { Add(CanvasOp::LineTo, from.x(), from.y(), to.x(), to.y()); }

void RecordingCanvas::DoRectangle(int x1, int y1, int x2, int y2) { Add(CanvasOp::Rectangle, x1, y1, x2, y2); }

void RecordingCanvas::DoFillRect(int x1, int y1, int x2, int y2) { Add(CanvasOp::FillRect, x1, y1, x2, y2); }

void RecordingCanvas::DoEllipse(int x1, int y1, int x2, int y2) { Add(CanvasOp::Ellipse, x1, y1, x2, y2); }

void RecordingCanvas::DoPolyline(std::span<const QPoint> points) {
  Add(CanvasOp::Polyline).points.assign(points.begin(), points.end());
}

void RecordingCanvas::DoTextOut(int x, int y, const QString& text) { Add(CanvasOp::TextOut, x, y).text = text; }

void RecordingCanvas::DoSetPixel(int x, int y, ColorValue color) { Add(CanvasOp::SetPixel, x, y).color = color; }

// One charWidth_ per UTF-16 unit, whatever the font.
int RecordingCanvas::TextWidth(const QString& text) const { return static_cast<int>(text.size()) * charWidth_; }

int RecordingCanvas::TextHeight(const QString& /*text*/) const { return lineHeight_; }

ColorValue RecordingCanvas::Pixel(int x, int y) const {
  // The size set in the constructor or SetSize bounds reads.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kColorInvalid;
  // Newest first, so the last SetPixel at a point wins; other drawing calls do not change what is
  // read.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
    if (it->op == CanvasOp::SetPixel && it->x1 == x && it->y1 == y) return it->color;
  }
  return background_;
}

std::vector<CanvasCall> RecordingCanvas::CallsOf(CanvasOp op) const {
  std::vector<CanvasCall> out;
  for (const CanvasCall& c : calls_) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

int RecordingCanvas::Count(CanvasOp op) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [op](const CanvasCall& c) { return c.op == op; }));
}

std::vector<RecordedLine> RecordingCanvas::Lines() const {
  std::vector<RecordedLine> out;
  for (const CanvasCall& c : calls_) {
    if (c.op == CanvasOp::LineTo) {
      out.push_back({QPoint(c.x1, c.y1), QPoint(c.x2, c.y2), c.pen});
    } else if (c.op == CanvasOp::Polyline) {
      // A polyline of n points gives n - 1 segments, each with the polyline's pen; MoveTo calls
      // give none.
      for (size_t i = 1; i < c.points.size(); ++i) out.push_back({c.points[i - 1], c.points[i], c.pen});
    }
  }
  return out;
}

std::vector<RecordedText> RecordingCanvas::Texts() const {
  std::vector<RecordedText> out;
  for (const CanvasCall& c : calls_) {
    if (c.op == CanvasOp::TextOut) out.push_back({QPoint(c.x1, c.y1), c.text, c.font, c.brush});
  }
  return out;
}

QStringList RecordingCanvas::TextStrings() const {
  QStringList out;
  for (const CanvasCall& c : calls_) {
    if (c.op == CanvasOp::TextOut) out << c.text;
  }
  return out;
}

// Pixel reads come from the calls, so set pixels are forgotten with them.
void RecordingCanvas::Clear() { calls_.clear(); }

}  // namespace vantrel
