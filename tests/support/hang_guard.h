#pragma once
// Calls that must not hang: the call runs on another thread; when it is still
// running after the limit, the test fails and `release` is called to let it
// end (a hang would otherwise stop the whole test binary).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace vantrel::testing {

// fn's result (or exception) once it returns.
template <typename F>
auto CallWithin(std::chrono::milliseconds limit, F fn, const std::function<void()>& release) {
  auto call = std::async(std::launch::async, std::move(fn));
  if (call.wait_for(limit) == std::future_status::timeout) {
    ADD_FAILURE() << "the call is still waiting after " << limit.count() << " ms";
    release();
  }
  return call.get();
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
