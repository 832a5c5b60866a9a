// paint_probe: a module loaded into an unchanged program (LD_PRELOAD) that
// shows what the program's windows paint, as the toolkit renders them, for
// holding against what the screen shows (screen_check windows --painted).
//
//   PAINT_PROBE_DIR=<folder>
//       On each request (a file <folder>/request holding a token, as
//       screen_check writes it), every visible top-level window renders itself
//       (QWidget::grab, the widget's own drawing, no pixel of the screen) into
//       <folder>/<window id>.png; then <folder>/answer holds the token and the
//       ids, a line each. The program looks for a request every 50 ms.
//   PAINT_PROBE_UNPAINTED=<name>[\n<name>...]
//       Windows whose title contains one of these, or whose object name is
//       one, never reach the screen: their expose and update events are
//       swallowed, so the screen keeps whatever lay under them, as a window
//       that does not paint. Their own rendering above stays as it is. It
//       shows that a check of the screen catches such a window.

#include <utility>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

namespace {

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
    if (unpainted_.isEmpty() || (type != QEvent::Expose && type != QEvent::UpdateRequest)) return false;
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
      const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
