#pragma once
// Inside platform/ only: the system calls beneath the files' rooms (files,
// binary_file, atomic_write, left_files, file_copy, append_file), shared so
// that each does them one way: a path's bytes, an error's text, a status as
// a FileVersion, and whole reads and writes at an offset.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/file_version.h"

namespace vantrel {

inline QByteArray Native(const QString& path) { return QFile::encodeName(path); }

inline QString ErrorText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

inline bool StatPath(const QString& path, struct stat* st) { return ::stat(Native(path).constData(), st) == 0; }

inline qint64 Nanoseconds(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

inline FileVersion VersionOfStatus(const struct stat& st) {
  return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
          Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// Gives the file open on fd, made in the folder dir, read and write for each
// class of users (group, others) that may write into the folder (its write
// and search bits), besides its own mode: what one user makes in a shared
// work folder (a recording, the index, a change left for the others, a
// report) every other user of the folder can read, replace and remove,
// whatever the maker's umask. A folder of the maker's alone adds nothing.
inline void ShareWithFolder(int fd, const QString& dir) {
  struct stat folder {};
  struct stat file {};
  if (!StatPath(dir, &folder) || ::fstat(fd, &file) != 0) return;
  mode_t mode = file.st_mode & 07777;
  if ((folder.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP)) mode |= S_IRGRP | S_IWGRP;
  if ((folder.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH)) mode |= S_IROTH | S_IWOTH;
  if (mode != (file.st_mode & 07777)) ::fchmod(fd, mode);
}

// Writes all of n bytes, going on after short writes and interrupts.
inline bool WriteAll(int fd, const char* data, qint64 n, qint64 offset, int* err) {
  while (n > 0) {
    const ssize_t done = ::pwrite(fd, data, static_cast<size_t>(n), offset);
    if (done < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    data += done;
    offset += done;
    n -= done;
  }
  return true;
}

inline qint64 ReadAll(int fd, char* data, qint64 n, qint64 offset, int* err) {
  qint64 total = 0;
  while (total < n) {
    const ssize_t done = ::pread(fd, data + total, static_cast<size_t>(n - total), offset + total);
    if (done < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return -1;
    }
    if (done == 0) break;
    total += done;
  }
  return total;
}

}  // namespace vantrel
