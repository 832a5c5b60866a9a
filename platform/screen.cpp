/*
 * Answers screen-size queries from a size a test set, else from the primary screen, and keeps one
 * application-wide busy flag that pushes or pops a single Qt override cursor; BusyCursor records
 * the flag on entry and restores it on exit.
 */
#include "platform/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace vantrel {

namespace {

int testWidth = 0;
int testHeight = 0;
bool busy = false;

QSize PrimarySize() {
  if (QGuiApplication::instance()) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->geometry().size();
  }
  return QSize(1024, 768);
}

}  // namespace

int ScreenWidth() { return testWidth > 0 ? testWidth : PrimarySize().width(); }
int ScreenHeight() { return testHeight > 0 ? testHeight : PrimarySize().height(); }

void SetScreenSizeForTests(int width, int height) {
  testWidth = width;
  testHeight = height;
}

void ResetScreenSize() { SetScreenSizeForTests(0, 0); }

void SetBusyCursor(bool on) {
  // Repeated calls with the same value return here, so this code keeps at most one override cursor
  // pushed.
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
