#include "platform/left_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/atomic_write.h"
#include "platform/directory_scan.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_syscalls.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/pending_file.h"

namespace vantrel {

HeldFile::~HeldFile() { Release(); }

HeldFile::HeldFile(HeldFile&& other) noexcept : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void HeldFile::Release() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

void HeldFile::Remove() {
  if (!path_.isEmpty()) ::unlink(Native(path_).constData());
  Release();
}

namespace {

// Makes the folder dir inside its existing parent, with the parent's sharing
// (MakeSharedFolder: every user who may leave files in the parent may leave
// and remove them in it). False when there is no folder at dir afterwards.
bool MakeFolderLikeItsParent(const QString& dir) {
  const QByteArray native = Native(dir);
  for (int attempt = 0; attempt < 10; ++attempt) {
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return true;
      // A file or a link in the folder's place: never written through.
      if (::unlink(native.constData()) != 0) return false;
      continue;
    }
    if (errno != ENOENT) return false;
    if (MakeSharedFolder(native)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

HeldFile WriteHeldNewFile(const QString& dir, const std::function<QString(int)>& nameOf, const QByteArray& bytes) {
  // A reader that found the folder empty removes it: a write that lost it
  // so starts again.
  for (int attempt = 0;; ++attempt) {
    if (!MakeFolderLikeItsParent(dir)) {
      throw InOutError(QStringLiteral("Cannot create folder \"%1\": %2")
                           .arg(WindowsPathOf(dir), FileErrorText(errno, dir, FileUse::Replace)));
    }
    try {
      PendingFile file(dir + '/' + nameOf(0), LinkAtPath::Replace);
      file.Write(bytes.constData(), bytes.size());
      HeldFile held;
      held.fd_ = file.CommitHeld(nameOf, held.path_);
      return held;
    } catch (const InOutError&) {
      if (attempt >= 10 || DirectoryExists(dir)) throw;
    }
  }
}

QList<LeftFile> ReadLeftFiles(const QString& dir, const std::function<bool(std::string_view)>& wanted,
                              qint64 maxBytes) {
  QList<LeftFile> files;
  const int dirFd = ::open(Native(dir).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return files;
  const QByteArray dirBytes = Native(dir);
  ScanDirectory(dir, [&](std::string_view entry, EntryKind) {
    // The temporary file of a writer killed while it wrote one of the files:
    // no write into the folder would ever remove it but the next file's.
    if (IsTemporaryFileName(entry)) {
      RemoveTemporaryFileIfLeft(dirBytes + '/' + QByteArray(entry.data(), qsizetype(entry.size())));
      return true;
    }
    if (!wanted(entry)) return true;
    LeftFile file;
    file.path = dir + '/' + QString::fromUtf8(entry.data(), qsizetype(entry.size()));
    const std::string name(entry);
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return true;
      file.state = errno == ELOOP ? LeftFile::State::Junk : LeftFile::State::Unreadable;
      files.append(std::move(file));
      return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
      file.state = LeftFile::State::Junk;
    } else {
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) file.state = LeftFile::State::Held;
      // Its writer wrote it whole before it got its name: its size holds.
      file.bytes.resize(st.st_size);
      int err = 0;
      const qint64 got = ReadAll(fd, file.bytes.data(), st.st_size, 0, &err);
      if (got < 0) {
        file.bytes.clear();
        file.state = LeftFile::State::Unreadable;
      } else {
        file.bytes.resize(got);
      }
    }
    ::close(fd);
    files.append(std::move(file));
    return true;
  });
  ::close(dirFd);
  return files;
}

}  // namespace vantrel
