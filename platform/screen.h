#pragma once
// The screen as the windows see it: its size in pixels (window placement is
// computed from it) and the mouse cursor.

namespace vantrel {

// Size of the primary screen, or the size a test set.
int ScreenWidth();
int ScreenHeight();
void SetScreenSizeForTests(int width, int height);
void ResetScreenSize();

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
