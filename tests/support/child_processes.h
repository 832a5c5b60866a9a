#pragma once
// Programs working at the same time, as forked copies of the test: each runs
// fn(i) and exits with its result. They start together, so their work
// overlaps, and are waited for until they end: a child that hung (still
// running after kHungAfter) fails the test and is killed. And a program
// killed at a chosen moment of its work.

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/hang_guard.h"

namespace vantrel::testing {

// The exit code of each child (fn's result, at most 255), or -1 for one that
// did not exit (killed, crashed) or could not be started.
inline std::vector<int> RunInChildProcesses(int count, const std::function<int(int)>& fn) {
  // Each child waits until the pipe is closed, which happens once all exist.
  int start[2];
  if (::pipe(start) != 0) {
    ADD_FAILURE() << "pipe";
    return std::vector<int>(count, -1);
  }
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(start[1]);
      char c;
      while (::read(start[0], &c, 1) < 0 && errno == EINTR) {
      }
      ::_exit(fn(i));
    }
    if (child < 0) ADD_FAILURE() << "fork";
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);
  return CallUnlessHung(
      [&children] {
        std::vector<int> codes;
        for (const pid_t child : children) {
          int status = 0;
          pid_t waited = -1;
          if (child > 0) {
            while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
            }
          }
          codes.push_back(waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        return codes;
      },
      [&children] {
        for (const pid_t child : children) {
          if (child > 0) ::kill(child, SIGKILL);
        }
      });
}

// Runs `program` in a child process and kills it `after` it was started,
// wherever it is then. True when it had ended by itself. What the child
// throws ends it as an error message would end the command.
inline bool RunKilledAfter(std::chrono::microseconds after, const std::function<void()>& program) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      program();
    } catch (...) {
    }
    ::_exit(0);
  }
  if (child < 0) return false;
  // Woken when the child ends, or at the moment.
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (ended >= 0) {
    struct pollfd fd = {ended, POLLIN, 0};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(after).count();
    const struct timespec wait = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    ::ppoll(&fd, 1, &wait, nullptr);
    ::close(ended);
  } else {
    const auto end = std::chrono::steady_clock::now() + after;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status);
}

// Runs `program` in a child process to its end; false, and the test failed,
// when it crashed or hung (had not ended after kHungAfter).
inline bool RunToItsEnd(const std::function<void()>& program) {
  if (RunKilledAfter(kHungAfter, program)) return true;
  ADD_FAILURE() << "the program crashed, or hung: it had not ended after " << kHungAfter.count() << " s";
  return false;
}

}  // namespace vantrel::testing
