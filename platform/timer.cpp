/*
 * Wraps a QTimer so that each timeout goes through Fire, which runs OnTimer under a re-entry
 * guard. SetEnabled and SetInterval restart the timer through Update, and only when their value
 * actually changes.
 */
#include "platform/timer.h"

#include "platform/event_barrier.h"

namespace vantrel {

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void Timer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void Timer::Update() {
  timer_.stop();
  // Stopping first means every change starts a fresh interval. A disabled timer, or one with an
  // interval of 0 or less, stays stopped.
  if (enabled_ && interval_ > 0) timer_.start(interval_);
}

bool Timer::Fire() {
  // Copies: the handler may replace OnTimer or destroy this timer.
  const std::shared_ptr<ReentryGuard> guard = guard_;
  const std::function<void()> handler = OnTimer;
  return guard->Run([&handler] { RunGuarded(handler); });
}

}  // namespace vantrel
