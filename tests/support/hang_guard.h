#pragma once
// Waits that must not hang: for a condition another thread or process brings
// about, and for a call that may block (it runs on another thread). One that
// has not ended after kHungAfter (tests/support/wait_until.h) fails the test
// as hung; a call is then let end by `release` (a hang would otherwise stop
// the whole test binary).

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string_view>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "platform/folder_lock.h"
#include "tests/support/wait_until.h"

namespace vantrel::testing {

// WaitUntil that fails the test, naming what it waited for, when it hung.
template <typename F, typename Between>
bool WaitFor(F done, std::string_view what, Between between) {
  if (WaitUntil(std::move(done), std::move(between))) return true;
  ADD_FAILURE() << "hung: waited " << kHungAfter.count() << " s for " << what;
  return false;
}
template <typename F>
bool WaitFor(F done, std::string_view what, std::chrono::milliseconds step = std::chrono::milliseconds(1)) {
  return WaitFor(std::move(done), what, [step] { std::this_thread::sleep_for(step); });
}

// fn's result (or exception) once it returns.
template <typename F>
auto CallUnlessHung(F fn, const std::function<void()>& release) {
  auto call = std::async(std::launch::async, std::move(fn));
  if (call.wait_for(kHungAfter) == std::future_status::timeout) {
    ADD_FAILURE() << "hung: the call is still waiting after " << kHungAfter.count() << " s";
    release();
  }
  return call.get();
}

// While it lives, a change waits `wait` for another program's lock on its
// folder: tests where a program keeps the lock give up on it at once
// (test_main.cpp makes the others wait kHungAfter, as long as a program that
// holds it only for a while may take on a loaded machine).
class ScopedLockWait {
 public:
  explicit ScopedLockWait(std::chrono::milliseconds wait) : before_(OtherProgramsLockWait()) {
    SetLockWaitForTests(wait);
  }
  ~ScopedLockWait() { SetLockWaitForTests(before_); }
  ScopedLockWait(const ScopedLockWait&) = delete;
  ScopedLockWait& operator=(const ScopedLockWait&) = delete;

 private:
  std::chrono::milliseconds before_;
};

// Waits until the clock that stamps file times has moved past the last
// change of path's status, so that its next change shows in its times (on a
// file system that keeps them to the nanosecond, as the tests' folders do).
inline void WaitForFileTimesToMoveOn(const QString& path) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0) return;
  const timespec changed = status.st_ctim;
  WaitFor(
      [&changed] {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > changed.tv_sec || (now.tv_sec == changed.tv_sec && now.tv_nsec > changed.tv_nsec);
      },
      "the file system's clock");
}

// A named pipe at path; false when it cannot be made.
inline bool MakeNamedPipe(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// Lets a reader that waits on the named pipe at path go on: a writer opens it
// and closes it again, which the reader sees as the end of the file.
inline void ReleasePipeReader(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
}

}  // namespace vantrel::testing
