#pragma once
// The original's timer: Enabled, Interval and an OnTimer handler. A tick runs
// the handler through the event barrier and the timer's re-entry guard (see
// ReentryGuard): a tick that comes while the handler is still running,
// because it pumps messages or shows a modal window, is dropped.

#include <functional>
#include <memory>

#include <QObject>
#include <QTimer>

#include "platform/message_pump.h"

namespace vantrel {

class Timer : public QObject {
  Q_OBJECT

 public:
  // Starts disabled with an interval of 1000 ms.
  explicit Timer(QObject* parent = nullptr);

  bool Enabled() const { return enabled_; }
  // Switching on starts a fresh interval; switching on a running timer
  // changes nothing.
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  // Restarts a running timer with the new interval. An interval of 0 or
  // less never ticks.
  void SetInterval(int ms);

  std::function<void()> OnTimer;

  // Runs one tick now, exactly as the timer would (guard and barrier); tests
  // call it instead of waiting. Returns false when the tick was dropped.
  bool Fire();
  // Whether the handler is running right now.
  bool InHandler() const { return guard_->Busy(); }
  int DroppedTicks() const { return guard_->Dropped(); }

 private:
  void Update();

  QTimer timer_;
  // Shared so that a handler that destroys its own timer (with its window)
  // does not leave the running tick writing into freed memory.
  std::shared_ptr<ReentryGuard> guard_ = std::make_shared<ReentryGuard>();
  bool enabled_ = false;
  int interval_ = 1000;
};

}  // namespace vantrel
