#pragma once
// Inside platform/ only: the system calls beneath the files' rooms (files,
// binary_file, atomic_write, left_files, file_copy, append_file), shared so
// that each does them one way: a path's bytes, an error's text, a status as
// a FileVersion, and whole reads and writes at an offset.

#include <fcntl.h>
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

// Gives the file or folder open on fd, made (or rewritten) in the folder
// whose status is `folder`, the folder's sharing: for each class of users
// (group, others) that may write into the folder (its write and search bits),
// read and write (a folder: read, write and search) besides its own mode, and
// where the group may, the folder's group too. So what one user makes in a
// shared work folder (a recording, the index, a change left for the others,
// a report, a folder) every other user of the folder can read, replace and
// remove, whatever the maker's umask and primary group, with or without the
// folder's set-group-ID bit. Only a maker in the folder's group (or root) may
// give that group; for one who is not, the system refuses and the file keeps
// its own, with the mode's rule. A folder of the maker's alone adds nothing.
// The group goes first: a change of group by a user may clear the
// set-group-ID bit, which the mode then gives back.
inline void ShareLikeFolder(int fd, const struct stat& folder) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return;
  const bool isFolder = S_ISDIR(made.st_mode);
  mode_t mode = made.st_mode & 07777;
  bool regrouped = false;
  if ((folder.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP)) {
    mode |= S_IRGRP | S_IWGRP | (isFolder ? S_IXGRP : 0);
    // Refused for a maker not in the folder's group: the mode alone then.
    regrouped = made.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0;
  }
  if ((folder.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH)) {
    mode |= S_IROTH | S_IWOTH | (isFolder ? S_IXOTH : 0);
  }
  if (regrouped || mode != (made.st_mode & 07777)) ::fchmod(fd, mode);
}

// The same for the folder dir by its name.
inline void ShareWithFolder(int fd, const QString& dir) {
  struct stat folder {};
  if (StatPath(dir, &folder)) ShareLikeFolder(fd, folder);
}

// Makes the folder dir in its existing parent with the maker's umask and the
// parent's sharing (ShareLikeFolder: group, group and others' write; the
// set-group-ID bit comes from the parent as the system gives it). Never the
// sticky bit, with which only a file's owner might remove it: the folders
// the programs make hold files that every user of the folder replaces and
// removes. False, errno set, when mkdir fails (EEXIST: an entry is there).
inline bool MakeSharedFolder(const QByteArray& dir) {
  if (::mkdir(dir.constData(), 0777) != 0) return false;
  const qsizetype slash = dir.lastIndexOf('/');
  const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : dir.left(slash);
  struct stat folder {};
  // Through a descriptor: another user of a shared parent may put a link in
  // the new folder's place, which must not give its target our sharing.
  const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (::stat(parent.constData(), &folder) == 0) ShareLikeFolder(fd, folder);
    ::close(fd);
  }
  return true;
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
