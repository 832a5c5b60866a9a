/*
 * Keeps two programs from changing files in one folder at once with flock on a descriptor of the
 * folder, held while the FolderLock lives and released when the destructor closes it.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include <QFile>

#include "platform/errors.h"

namespace vantrel {

namespace {
std::chrono::milliseconds lockWait{5000};
}  // namespace

std::chrono::milliseconds OtherProgramsLockWait() { return lockWait; }

void SetLockWaitForTests(std::chrono::milliseconds wait) { lockWait = wait; }

FolderLock::FolderLock(const QString& dir, std::chrono::milliseconds wait, const QString& lockedMessage) {
  fd_ = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // Polls every 20 ms until the deadline, so a hung holder gives an error instead of a block.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // fd_ stays open but unlocked; EINTR retries.
    if (errno != EWOULDBLOCK && errno != EINTR) return;  // no locks here: write as before
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd_);
      fd_ = -1;
      throw InOutError(lockedMessage);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The moved-from lock gets -1, so only one destructor closes the descriptor.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vantrel
