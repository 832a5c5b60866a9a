#pragma once
// The screen as the windows see it: its size in pixels (window placement is
// computed from it), the work area the windows are fitted into, and the mouse
// cursor.

#include <QRect>

namespace vantrel {

// Size of the primary screen, or the size a test set.
int ScreenWidth();
int ScreenHeight();
void SetScreenSizeForTests(int width, int height);
// Also puts back the real work area.
void ResetScreenSize();

// The part of the primary screen that windows may cover (the screen less the
// desktop's panels and docks). Under a test screen size: the whole test
// screen, unless a test set a work area of its own.
QRect WorkArea();
void SetWorkAreaForTests(const QRect& area);

// Where the outer frame of a window goes whose bounds our code computed from
// the screen size (left, top, width, height, frame included, as the windows
// place themselves): unchanged when they lie inside the work area; otherwise
// moved into it and, where still larger, cut to its size. A full-screen window
// thus covers the work area, title bar and frame included.
QRect FitIntoWorkArea(const QRect& bounds, const QRect& workArea);

// The hourglass cursor for the whole application. Like the original's
// screen cursor it does not nest: false restores the normal cursor however
// often true was set.
void SetBusyCursor(bool busy);
bool BusyCursorShown();

// Shows the hourglass for a scope and puts back what was there before.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool previous_;
};

}  // namespace vantrel
