#include "platform/screen.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vantrel {

namespace {

int testWidth = 0;
int testHeight = 0;
QRect testWorkArea;
bool busy = false;

QScreen* Primary() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
}

QSize PrimarySize() {
  if (QScreen* screen = Primary()) return screen->geometry().size();
  return QSize(1024, 768);
}

// One axis of FitIntoWorkArea: start and length into [areaStart, areaStart + areaLength).
void FitAxis(int& start, int& length, int areaStart, int areaLength) {
  length = std::min(length, areaLength);
  start = std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

int ScreenWidth() { return testWidth > 0 ? testWidth : PrimarySize().width(); }
int ScreenHeight() { return testHeight > 0 ? testHeight : PrimarySize().height(); }

void SetScreenSizeForTests(int width, int height) {
  testWidth = width;
  testHeight = height;
}

void ResetScreenSize() {
  SetScreenSizeForTests(0, 0);
  testWorkArea = QRect();
}

QRect WorkArea() {
  if (testWorkArea.isValid()) return testWorkArea;
  if (testWidth > 0 && testHeight > 0) return QRect(0, 0, testWidth, testHeight);
  if (QScreen* screen = Primary()) return screen->availableGeometry();
  return QRect(QPoint(0, 0), PrimarySize());
}

void SetWorkAreaForTests(const QRect& area) { testWorkArea = area; }

QRect FitIntoWorkArea(const QRect& bounds, const QRect& workArea) {
  if (workArea.isEmpty()) return bounds;
  int left = bounds.left();
  int top = bounds.top();
  int width = bounds.width();
  int height = bounds.height();
  FitAxis(left, width, workArea.left(), workArea.width());
  FitAxis(top, height, workArea.top(), workArea.height());
  return QRect(left, top, width, height);
}

void SetBusyCursor(bool on) {
  if (on == busy) return;
  busy = on;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  if (on) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

bool BusyCursorShown() { return busy; }

BusyCursor::BusyCursor() : previous_(busy) { SetBusyCursor(true); }
BusyCursor::~BusyCursor() { SetBusyCursor(previous_); }

}  // namespace vantrel
