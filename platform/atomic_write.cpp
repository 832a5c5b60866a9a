#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/directory_scan.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_syscalls.h"
#include "platform/files.h"
#include "platform/folder_entry.h"
#include "platform/paths.h"
#include "platform/pending_file.h"

namespace vantrel {
namespace {

// Our temporary files: "." + the target's name (cut so that the whole name
// stays within NAME_MAX) + kTemporaryMark + eight hexadecimal digits. The
// mark names this program, so no other program's file is taken for ours.
constexpr std::string_view kTemporaryMark = ".vantrel-tmp";
constexpr int kTemporaryDigits = 8;
constexpr qsizetype kNameMaxBytes = 255;

bool EndsInHexDigits(std::string_view entry) {
  if (entry.size() < kTemporaryDigits) return false;
  for (const char c : entry.substr(entry.size() - kTemporaryDigits)) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// True for a temporary file PendingFile makes, for any target.
bool IsOurTemporaryName(std::string_view entry) {
  if (entry.size() < 1 + kTemporaryMark.size() + kTemporaryDigits || entry.front() != '.') return false;
  const std::string_view mark = entry.substr(entry.size() - kTemporaryDigits - kTemporaryMark.size(), kTemporaryMark.size());
  return mark == kTemporaryMark && EndsInHexDigits(entry);
}

// True for the name an earlier version gave the temporary files of `base`:
// "." + base + ".tmp" + eight hexadecimal digits. Without a mark of ours it
// is only recognised beside the file of that name.
bool IsEarlierTemporaryNameOf(std::string_view entry, std::string_view base) {
  constexpr std::string_view kTmp = ".tmp";
  if (entry.size() != 1 + base.size() + kTmp.size() + kTemporaryDigits || entry.front() != '.') return false;
  if (entry.substr(1, base.size()) != base || entry.substr(1 + base.size(), kTmp.size()) != kTmp) return false;
  return EndsInHexDigits(entry);
}

// Removes the temporary files that writes into `dir` left when their program
// was killed or crashed (they hold what the file was to hold, patient data
// among it), whatever file they were for. A writer holds a lock on its
// temporary file until the file's name is gone (renamed into place or
// removed), and a lock ends with its process. So once we hold the lock of a
// file that its name still leads to, no writer has it any more, and no
// writer can take it back: its writer's own lock comes too late and makes it
// start again under another name. One that another running write (of this
// program or another instance) holds stays.
void RemoveStaleTemporaryFiles(const QString& dir, const QString& base) {
  const QByteArray baseBytes = Native(base);
  const std::string_view baseView(baseBytes.constData(), static_cast<size_t>(baseBytes.size()));
  const QByteArray dirBytes = Native(dir);
  ScanDirectory(dir, [&](std::string_view entry, EntryKind kind) {
    if (kind != EntryKind::File && kind != EntryKind::Unknown) return true;
    if (!IsOurTemporaryName(entry) && !IsEarlierTemporaryNameOf(entry, baseView)) return true;
    RemoveTemporaryFileIfLeft(dirBytes + '/' + QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    return true;
  });
}

// The name part of a temporary file for `target` before its digits.
QString TemporaryStem(const QString& target) {
  QString stem = QStringLiteral(".") + target;
  const qsizetype room = kNameMaxBytes - qsizetype(kTemporaryMark.size()) - kTemporaryDigits;
  while (Native(stem).size() > room) stem.chop(stem.back().isLowSurrogate() ? 2 : 1);
  return stem + QLatin1String(kTemporaryMark.data(), qsizetype(kTemporaryMark.size()));
}

// The file a whole-file rewrite of path replaces: path itself, or, when a
// link at path is followed, its target, so that the link stays a link. A link
// that leads out of the prefix is refused: the rewrite must not replace a
// file elsewhere on the host (a link in the work folder could name any file
// the user owns). A recording or an index is refused too, named so or
// reached through a link: no settings or protocol file is ever one of those.
QString RewriteTarget(const QString& path, LinkAtPath link) {
  if (link == LinkAtPath::Replace) return path;
  const QFileInfo info(path);
  // Empty for a dangling link, which is replaced by the file.
  const QString target = info.isSymLink() ? info.canonicalFilePath() : QString();
  if (!target.isEmpty()) {
    const QString prefix = QFileInfo(Prefix()).canonicalFilePath();
    if (prefix.isEmpty() || !(target == prefix || target.startsWith(prefix + '/'))) {
      throw InOutError(QStringLiteral("Cannot write file \"%1\": it is a link to \"%2\", outside %3")
                           .arg(WindowsPathOf(path), target, Prefix()));
    }
  }
  if (IsRecordingOrIndexFile(path)) {
    if (target.isEmpty()) {
      throw InOutError(
          QStringLiteral("Cannot write file \"%1\": it is a recording or an index").arg(WindowsPathOf(path)));
    }
    throw InOutError(QStringLiteral("Cannot write file \"%1\": it is a link to \"%2\", a recording or an index")
                         .arg(WindowsPathOf(path), WindowsPathOf(target)));
  }
  return target.isEmpty() ? path : target;
}

}  // namespace

bool IsTemporaryFileName(std::string_view entry) { return IsOurTemporaryName(entry); }

void RemoveTemporaryFileIfLeft(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  struct stat named {};
  // The name is looked at again once the lock is ours: the file we opened
  // may have been renamed into place meanwhile, its writer done, and the
  // name be free, or another writer's new file.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.constData(), &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino) {
    ::unlink(path.constData());
  }
  ::close(fd);
}

// --- PendingFile --------------------------------------------------------------

PendingFile::PendingFile(const QString& path, LinkAtPath link)
    : path_(path), target_(RewriteTarget(path, link)) {
  const QFileInfo targetInfo(target_);
  const QString dir = targetInfo.absolutePath();
  RemoveStaleTemporaryFiles(dir, targetInfo.fileName());
  const QString base = TemporaryStem(targetInfo.fileName());
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = QStringLiteral("%1/%2%3").arg(dir, base).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                          QLatin1Char('0'));
    fd_ = ::open(Native(temp_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
    if (fd_ >= 0 && !LockedInPlace()) {
      // Another writer took it for stale in the moment before our lock.
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (fd_ < 0) Fail(errno);
  created_ = true;
  struct stat st;
  // The link that the file replaces gives it nothing; the file that a
  // followed link leads to gives what it has.
  if (::lstat(Native(target_).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
    // The rewritten file keeps the old one's permissions and, where we may, its owner.
    ::fchmod(fd_, st.st_mode & 07777);
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) {
      // Only the owner may keep the file's group and owner; the content matters more.
    }
  }
  ShareWithFolder(fd_, dir);
}

PendingFile::~PendingFile() { Discard(); }

void PendingFile::Write(const char* data, qint64 n) {
  int err = 0;
  if (!WriteAll(fd_, data, n, written_, &err)) Fail(err);
  written_ += n;
}

void PendingFile::SetMode(mode_t mode) {
  ::fchmod(fd_, mode & 07777);
  ShareWithFolder(fd_, QFileInfo(target_).absolutePath());
}

void PendingFile::SetModificationTime(const struct timespec& mtime) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, mtime};
  ::futimens(fd_, times);
}

void PendingFile::Commit() {
  Sync();
  if (::rename(Native(temp_).constData(), Native(target_).constData()) != 0) Fail(errno);
  Committed();
}

QString PendingFile::CommitAsNewFile() {
  Sync();
  const QFileInfo info(target_);
  const QString dir = info.absolutePath();
  const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  const QString ext = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
  for (int n = 1; n <= kMaxNumberedNames; ++n) {
    const QString fileName = n == 1 ? info.fileName() : QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(ext);
    const QString name = FolderEntryPath(dir, fileName);
    if (name != dir + '/' + fileName) continue;  // taken in another case
    if (RenameWithoutReplacing(Native(temp_), Native(name))) {
      Committed();
      return name;
    }
    if (errno != EEXIST) Fail(errno);
  }
  Fail(EEXIST);
}

int PendingFile::CommitUnderFreeName(const std::function<QString(int)>& nameOf,
                                     const std::function<void(const QString&)>& beforeName, QString& path) {
  Sync();
  const QString dir = QFileInfo(target_).absolutePath();
  for (int n = 0; n < kMaxNumberedNames; ++n) {
    const QString fileName = nameOf(n);
    // Taken in another case, or in this one: the next. Looked at again after
    // beforeName, which another program's new file may have come in.
    const auto taken = [&] {
      path = FolderEntryPath(dir, fileName);
      return path != dir + '/' + fileName || EntryExists(path);
    };
    if (taken()) continue;
    if (beforeName) {
      beforeName(fileName);
      if (taken()) continue;
    }
    if (RenameWithoutReplacing(Native(temp_), Native(path))) {
      committed_ = true;
      SyncFolder();
      ::flock(fd_, LOCK_UN);
      return std::exchange(fd_, -1);
    }
    if (errno != EEXIST) Fail(errno);
  }
  Fail(EEXIST);
}

int PendingFile::CommitHeld(const std::function<QString(int)>& nameOf, QString& path) {
  Sync();
  const QString dir = QFileInfo(target_).absolutePath();
  for (int n = 0; n < kMaxNumberedNames; ++n) {
    path = dir + '/' + nameOf(n);
    if (RenameWithoutReplacing(Native(temp_), Native(path))) {
      committed_ = true;
      SyncFolder();
      return std::exchange(fd_, -1);
    }
    if (errno != EEXIST) Fail(errno);
  }
  Fail(EEXIST);
}

// Everything written is on the disk before the file gets its name (a
// close after a successful fsync has nothing left to report).
void PendingFile::Sync() {
  if (::fsync(fd_) != 0) Fail(errno);
}

// After the rename: the name is the target's now, so the lock may go.
void PendingFile::Committed() {
  committed_ = true;
  SyncFolder();
  Close();
}

// Makes the rename itself durable.
void PendingFile::SyncFolder() const {
  const int dirFd = ::open(Native(QFileInfo(target_).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

void PendingFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

// A rename that fails with EEXIST when `to` exists. Where the file system
// cannot rename so, a hard link does the same; without links either, the
// check and the rename are two steps.
bool PendingFile::RenameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (::link(from.constData(), to.constData()) == 0) {
    ::unlink(from.constData());
    return true;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
  struct stat st {};
  if (::lstat(to.constData(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.constData(), to.constData()) == 0;
}

// Locks the new temporary file (the mark of a live writer) and checks that
// its name still leads to it.
// Where the file system has no locks the file goes unlocked: such files
// are then never taken for stale either.
bool PendingFile::LockedInPlace() const {
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
  struct stat mine {};
  struct stat named {};
  return ::fstat(fd_, &mine) == 0 && ::lstat(Native(temp_).constData(), &named) == 0 &&
         mine.st_ino == named.st_ino && mine.st_dev == named.st_dev;
}

// The name goes while the lock is still held (see the class, pending_file.h).
void PendingFile::Discard() {
  if (created_ && !committed_) ::unlink(Native(temp_).constData());
  created_ = false;
  Close();
}

void PendingFile::Fail(int err) {
  Discard();
  throw InOutError(QStringLiteral("Cannot write file \"%1\": %2")
                       .arg(WindowsPathOf(path_), FileErrorText(err, target_, FileUse::Replace)));
}

// --- the whole-file writes ----------------------------------------------------

bool IsRecordingOrIndexName(const QString& fileName) {
  return fileName.endsWith(QLatin1String(".ecg"), Qt::CaseInsensitive) ||
         fileName.compare(QLatin1String("MIJNPAT"), Qt::CaseInsensitive) == 0;
}

bool IsRecordingOrIndexFile(const QString& path) {
  const QFileInfo info(path);
  if (IsRecordingOrIndexName(info.fileName())) return true;
  const QString target = info.canonicalFilePath();
  return !target.isEmpty() && IsRecordingOrIndexName(QFileInfo(target).fileName());
}

BinaryFile WriteNewFileUnderFreeName(const QString& dir, const std::function<QString(int)>& nameOf,
                                     const QByteArray& bytes, const std::function<void(const QString&)>& beforeName,
                                     QString* name) {
  PendingFile file(dir + '/' + nameOf(0), LinkAtPath::Replace);
  file.Write(bytes.constData(), bytes.size());
  QString path;
  const int fd = file.CommitUnderFreeName(nameOf, beforeName, path);
  if (name) *name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  return BinaryFile::OfDescriptor(fd, path);
}

void AtomicWriteFile(const QString& path, const QByteArray& bytes, LinkAtPath link) {
  PendingFile out(path, link);
  out.Write(bytes.constData(), bytes.size());
  out.Commit();
}

struct FileFilledByName::Impl {
  explicit Impl(const QString& path) : file(path, LinkAtPath::Replace) {}
  PendingFile file;
};

FileFilledByName::FileFilledByName(const QString& path) : impl_(std::make_unique<Impl>(path)) {}
FileFilledByName::~FileFilledByName() = default;
FileFilledByName::FileFilledByName(FileFilledByName&&) noexcept = default;
FileFilledByName& FileFilledByName::operator=(FileFilledByName&&) noexcept = default;

const QString& FileFilledByName::TemporaryPath() const { return impl_->file.TemporaryPath(); }

void FileFilledByName::Write(const char* data, qint64 n) { impl_->file.Write(data, n); }

void FileFilledByName::Commit() { impl_->file.Commit(); }

QString FileFilledByName::CommitAsNewFile() { return impl_->file.CommitAsNewFile(); }

}  // namespace vantrel
