#pragma once
// Pumping window messages from inside a handler, and the guard that keeps a
// handler that pumps from running again inside itself.

#include <functional>

namespace vantrel {

// Processes every pending event (paints, input, timer ticks) and returns;
// it never waits for new ones.
void ProcessMessages();

// Waits ms milliseconds without processing events.
void Sleep(int ms);

// The rule: a call made through a guard while an earlier call through the
// same guard is still running (further up the stack, because that one pumped
// messages or showed a modal window) is dropped: it does not run, neither
// now nor later. Calls that come after the running one has returned run as
// usual. Each Timer has its own guard, so a tick that arrives while the
// timer's handler pumps messages is dropped and the handler is never
// re-entered; other handlers and other timers still run. (Qt itself holds
// back a QTimer's tick while that timer's previous one is being handled; the
// guard states the rule for every way in, Fire included.)
class ReentryGuard {
 public:
  // Runs fn unless this guard is busy; returns whether it ran. The guard is
  // released also when fn throws.
  bool Run(const std::function<void()>& fn);
  bool Busy() const { return busy_; }
  // How many calls were dropped since construction.
  int Dropped() const { return dropped_; }

 private:
  bool busy_ = false;
  int dropped_ = 0;
};

}  // namespace vantrel
