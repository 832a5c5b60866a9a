#pragma once
// An exclusive lock on a folder, held by a program while it reads, changes
// and rewrites a file in it, so that two programs changing the same file at
// once (the settings, the recording index) do not undo each other's change.
// Readers need no lock: the files are replaced whole by a rename.

#include <chrono>

#include <QString>

namespace vantrel {

// How long a change waits for another program's lock on its folder before
// it gives up (the settings, the recording index): 5 s. A test sets it where
// other programs hold a lock only for a while (far longer: a loaded machine
// may keep them at it for seconds) or keep it (not at all).
std::chrono::milliseconds OtherProgramsLockWait();
void SetLockWaitForTests(std::chrono::milliseconds wait);

class FolderLock {
 public:
  // Takes the lock of the host folder dir, waiting up to `wait` while
  // another program holds it; a lock kept longer (a program hung or stopped
  // in a debugger) throws InOutError with lockedMessage instead of blocking
  // for ever. Where the folder cannot be opened (it is made afterwards) or its
  // file system has no locks, no lock is taken and the change goes ahead.
  FolderLock(const QString& dir, std::chrono::milliseconds wait, const QString& lockedMessage);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock& operator=(FolderLock&&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace vantrel
