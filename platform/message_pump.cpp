/*
 * Pumps pending Qt events, sleeps without pumping, and runs handlers through a guard that drops
 * nested calls.
 */
#include "platform/message_pump.h"

#include <chrono>
#include <thread>

#include <QCoreApplication>

namespace vantrel {

void ProcessMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool ReentryGuard::Run(const std::function<void()>& fn) {
  if (busy_) {
    ++dropped_;
    return false;
  }
  // Clears busy_ when Run leaves, on return or throw, so a throwing fn never leaves the guard
  // busy.
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy_};
  busy_ = true;
  if (fn) fn();
  return true;
}

}  // namespace vantrel
