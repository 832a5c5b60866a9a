// paint_probe: a module loaded into an unchanged program (LD_PRELOAD) that
// shows what the program's windows paint, as the toolkit renders them, for
// holding against what the screen shows (screen_check windows --painted).
//
//   PAINT_PROBE_DIR=<folder>
//       On each request (a file <folder>/request holding a token, as
//       screen_check writes it), every visible top-level window renders itself
//       (the widget's own drawing, no pixel of the screen) into
//       <folder>/<window id>.png; then <folder>/answer holds the token and the
//       ids, a line each. The program looks for a request every 50 ms. The
//       rendering starts from a fill no window paints (a fine checker of
//       magenta and green), so a window, or a part of one, that draws nothing
//       shows that fill and differs from anything the screen shows there. (A
//       widget's grab() would not do: it does not clear its image where the
//       window's widgets promise to paint every pixel, so a widget that then
//       paints nothing leaves what the memory held, such as the rendering of
//       another window made a moment before.)
//   PAINT_PROBE_UNPAINTED=<name>[\n<name>...]
//       Windows whose title contains one of these, or whose object name is
//       one, never paint: their expose and update events, and the paint
//       events of the window and of every widget in it, are swallowed, so the
//       screen keeps whatever lay under them, and their rendering above shows
//       the fill where their widgets would have drawn. It shows that a check
//       of the screen catches such a window.

#include <utility>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSaveFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The fill a rendering starts from: magenta and green pixels alternating,
// which no window of the programs paints. A part of a window left as it is
// differs, pixel for pixel, from any picture the screen shows there, far
// beyond the few steps the comparison allows.
QImage KnownFill(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = (x + y) % 2 == 0 ? 0xffff00ffU : 0xff00ff00U;
  }
  return image;
}

// What the top-level window `widget` paints, over the known fill, in the
// window's own pixels; drawn as QWidget::grab draws it.
QImage Rendering(QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  QImage image = KnownFill(widget->size() * ratio);
  image.setDevicePixelRatio(ratio);
  widget->render(&image, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  return image;
}

class PaintProbe : public QObject {
 public:
  PaintProbe(QString folder, QStringList unpainted) : folder_(std::move(folder)), unpainted_(std::move(unpainted)) {
    if (!folder_.isEmpty()) startTimer(50);
  }

 protected:
  void timerEvent(QTimerEvent*) override {
    QFile request(folder_ + QStringLiteral("/request"));
    if (!request.open(QIODevice::ReadOnly)) return;
    const QByteArray token = request.readAll().trimmed();
    request.close();
    request.remove();
    Answer(token);
  }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (unpainted_.isEmpty() || (type != QEvent::Expose && type != QEvent::UpdateRequest && type != QEvent::Paint)) {
      return false;
    }
    const QWidget* window = nullptr;
    if (auto* handle = qobject_cast<QWindow*>(receiver)) {
      for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == handle) window = widget;
      }
    } else if (auto* widget = qobject_cast<QWidget*>(receiver)) {
      window = widget->window();
    }
    if (!window) return false;
    for (const QString& name : unpainted_) {
      if (window->windowTitle().contains(name) || window->objectName() == name) return true;
    }
    return false;
  }

 private:
  void Answer(const QByteArray& token) {
    QByteArray answer = token + '\n';
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible() || !widget->internalWinId()) continue;
      const QByteArray id = QByteArray::number(static_cast<qulonglong>(widget->internalWinId()));
      const QImage image = Rendering(widget);
      QSaveFile file(folder_ + QLatin1Char('/') + QString::fromLatin1(id) + QStringLiteral(".png"));
      if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit()) answer += id + '\n';
    }
    QSaveFile file(folder_ + QStringLiteral("/answer"));
    if (file.open(QIODevice::WriteOnly)) {
      file.write(answer);
      file.commit();
    }
  }

  QString folder_;
  QStringList unpainted_;
};

// Runs as the application object is made, before any window exists.
void Install() {
  const QString folder = qEnvironmentVariable("PAINT_PROBE_DIR");
  const QStringList unpainted =
      qEnvironmentVariable("PAINT_PROBE_UNPAINTED").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (folder.isEmpty() && unpainted.isEmpty()) return;
  if (!folder.isEmpty()) QDir().mkpath(folder);
  auto* probe = new PaintProbe(folder, unpainted);
  probe->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(probe);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
