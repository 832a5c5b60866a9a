#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimeZone>

#include "platform/directory_scan.h"
#include "platform/errors.h"
#include "platform/folder_entry.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "platform/text_compare.h"

namespace vantrel {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The bytes of a name or path for a system call, as Native gives them. An
// ASCII name (nearly every one) is narrowed into a buffer of its own: no
// allocation for each of the thousands of files a reindex opens.
class NativeName {
 public:
  explicit NativeName(const QString& name) {
    if (name.size() < qsizetype(sizeof ascii_) && IsAsciiText(name)) {
      for (qsizetype i = 0; i < name.size(); ++i) ascii_[i] = static_cast<char>(name[i].unicode());
      ascii_[name.size()] = '\0';
      bytes_ = ascii_;
    } else {
      other_ = Native(name);
      bytes_ = other_.constData();
    }
  }
  NativeName(const NativeName&) = delete;
  NativeName& operator=(const NativeName&) = delete;
  const char* Bytes() const { return bytes_; }

 private:
  char ascii_[256];
  QByteArray other_;
  const char* bytes_ = nullptr;
};

QString ErrorText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

bool StatPath(const QString& path, struct stat* st) { return ::stat(Native(path).constData(), st) == 0; }

qint64 Nanoseconds(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileVersion VersionOfStatus(const struct stat& st) {
  return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
          Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// Writes all of n bytes, going on after short writes and interrupts.
bool WriteAll(int fd, const char* data, qint64 n, qint64 offset, int* err) {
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

qint64 ReadAll(int fd, char* data, qint64 n, qint64 offset, int* err) {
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
    const QByteArray path = dirBytes + '/' + QByteArray(entry.data(), static_cast<qsizetype>(entry.size()));
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;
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

// A new file written beside its final place and renamed over it at the end.
// Until Commit succeeds nothing at the final place changes; a writer that is
// dropped without Commit removes its temporary file, and one that was killed
// has its temporary file removed by the next write into the same folder.
// The temporary file stays open, and locked, until its name is gone: renamed
// into place or removed. Another program's clean-up takes a file it can lock
// for a killed write's, so the lock may not end before the name does.
class PendingFile {
 public:
  PendingFile(const QString& path, LinkAtPath link) : path_(path), target_(RewriteTarget(path, link)) {
    const QFileInfo targetInfo(target_);
    const QString dir = targetInfo.absolutePath();
    RemoveStaleTemporaryFiles(dir, targetInfo.fileName());
    const QString base = TemporaryStem(targetInfo.fileName());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temp_ = QStringLiteral("%1/%2%3").arg(dir, base).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                            QLatin1Char('0'));
      fd_ = ::open(Native(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
  }

  ~PendingFile() { Discard(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void Write(const char* data, qint64 n) {
    int err = 0;
    if (!WriteAll(fd_, data, n, written_, &err)) Fail(err);
    written_ += n;
  }

  void SetMode(mode_t mode) { ::fchmod(fd_, mode & 07777); }
  void SetModificationTime(const struct timespec& mtime) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, mtime};
    ::futimens(fd_, times);
  }

  const QString& TemporaryPath() const { return temp_; }

  void Commit() {
    Sync();
    if (::rename(Native(temp_).constData(), Native(target_).constData()) != 0) Fail(errno);
    Committed();
  }

  // Like Commit, but the file takes the target's name only when no entry
  // has it, else the first free of "<stem>_2.<ext>", "<stem>_3.<ext>", ...: an
  // existing entry is never replaced, even one that appears meanwhile. Any
  // entry takes its name (a link too, which is never followed), and takes
  // it whatever its case, as on Windows.
  QString CommitAsNewFile() {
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

  // Like CommitAsNewFile, under the first free of nameOf(0), nameOf(1), ...
  // in the same folder, exactly as they are spelt; the file stays open, and
  // locked, in the descriptor returned.
  int CommitHeld(const std::function<QString(int)>& nameOf, QString& path) {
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

 private:
  static constexpr int kMaxNumberedNames = 100000;

  // Everything written is on the disk before the file gets its name (a
  // close after a successful fsync has nothing left to report).
  void Sync() {
    if (::fsync(fd_) != 0) Fail(errno);
  }

  // After the rename: the name is the target's now, so the lock may go.
  void Committed() {
    committed_ = true;
    SyncFolder();
    Close();
  }

  // Makes the rename itself durable.
  void SyncFolder() const {
    const int dirFd = ::open(Native(QFileInfo(target_).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }

  void Close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

  // A rename that fails with EEXIST when `to` exists. Where the file system
  // cannot rename so, a hard link does the same; without links either, the
  // check and the rename are two steps.
  static bool RenameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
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
  bool LockedInPlace() const {
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    struct stat mine {};
    struct stat named {};
    return ::fstat(fd_, &mine) == 0 && ::lstat(Native(temp_).constData(), &named) == 0 &&
           mine.st_ino == named.st_ino && mine.st_dev == named.st_dev;
  }

  // The name goes while the lock is still held (see the class).
  void Discard() {
    if (created_ && !committed_) ::unlink(Native(temp_).constData());
    created_ = false;
    Close();
  }

  [[noreturn]] void Fail(int err) {
    Discard();
    throw InOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(WindowsPathOf(path_), ErrorText(err)));
  }

  QString path_;
  QString target_;
  QString temp_;
  int fd_ = -1;
  qint64 written_ = 0;
  bool created_ = false;
  bool committed_ = false;
};

template <typename T>
T FromLittleEndian(T value) {
  if constexpr (std::endian::native == std::endian::little) {
    return value;
  } else {
    if constexpr (sizeof(T) == 2) {
      return static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(value)));
    } else {
      return static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
    }
  }
}

}  // namespace

// --- OpenFolder -------------------------------------------------------------

OpenFolder::OpenFolder(const QString& dir)
    : dir_(dir), fd_(::open(Native(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<FileVersion> OpenFolder::VersionOf(const QString& name) const {
  struct stat st;
  if (fd_ < 0 || ::fstatat(fd_, NativeName(name).Bytes(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return VersionOfStatus(st);
}

// --- BinaryFile -------------------------------------------------------------

BinaryFile::~BinaryFile() { Close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_),
      pos_(other.pos_),
      path_(std::move(other.path_)),
      folder_(std::move(other.folder_)),
      versionAtOpen_(other.versionAtOpen_),
      modifiedAtOpenMs_(other.modifiedAtOpenMs_) {
  other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    pos_ = other.pos_;
    path_ = std::move(other.path_);
    folder_ = std::move(other.folder_);
    versionAtOpen_ = other.versionAtOpen_;
    modifiedAtOpenMs_ = other.modifiedAtOpenMs_;
    other.fd_ = -1;
  }
  return *this;
}

void BinaryFile::Open(const QString& path, Mode mode) {
  Close();
  path_ = path;
  folder_.clear();
  OpenAt(AT_FDCWD, mode);
}

void BinaryFile::Open(const OpenFolder& folder, const QString& name, Mode mode) {
  // A folder that could not be opened: its path gives the error.
  if (folder.fd_ < 0) return Open(folder.Path() + QLatin1Char('/') + name, mode);
  Close();
  path_ = name;
  folder_ = folder.Path();
  OpenAt(folder.fd_, mode);
}

QString BinaryFile::FileName() const { return folder_.isEmpty() ? path_ : folder_ + QLatin1Char('/') + path_; }

// Opens path_, relative to dirFd when it is relative.
void BinaryFile::OpenAt(int dirFd, Mode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
    case Mode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW; break;
  }
  pos_ = 0;
  // Without O_NONBLOCK, opening a named pipe waits for a writer for ever. A
  // pipe, device or socket is no file of ours and is refused. On a regular
  // file the flag changes nothing (reads and writes of files never return
  // early), so it stays: one open and one status call per file.
  const int fd = ::openat(dirFd, NativeName(path_).Bytes(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    const int err = errno;
    if (mode == Mode::Create && err == ELOOP) {
      throw InOutError(QStringLiteral("Cannot create file \"%1\": it is a link").arg(WindowsPathOf(FileName())));
    }
    throw InOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(WindowsPathOf(FileName()), ErrorText(err)));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    const QString shown = WindowsPathOf(FileName());
    if (folder) throw InOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(shown, ErrorText(EISDIR)));
    throw InOutError(QStringLiteral("Cannot open file \"%1\": not a regular file").arg(shown));
  }
  fd_ = fd;
  versionAtOpen_ = VersionOfStatus(st);
  modifiedAtOpenMs_ = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

QDateTime BinaryFile::LastWriteTimeAtOpen() const {
  // The zone's rules are read once: local time through the C library looks
  // at the zone file again at every conversion, a status call per file.
  static const QTimeZone zone = QTimeZone::systemTimeZone();
  return QDateTime::fromMSecsSinceEpoch(modifiedAtOpenMs_, zone);
}

void BinaryFile::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void BinaryFile::Sync() {
  if (fd_ >= 0 && ::fdatasync(fd_) != 0) Fail(QStringLiteral("Cannot write"), errno);
}

void BinaryFile::Fail(const QString& what, int err) const {
  QString message = QStringLiteral("%1 \"%2\"").arg(what, WindowsPathOf(FileName()));
  if (err != 0) message += QStringLiteral(": ") + ErrorText(err);
  throw InOutError(message);
}

FileVersion BinaryFile::VersionNow() const {
  if (fd_ < 0) Fail(QStringLiteral("File not open:"), 0);
  struct stat st;
  if (::fstat(fd_, &st) != 0) Fail(QStringLiteral("Cannot read file"), errno);
  return VersionOfStatus(st);
}

qint64 BinaryFile::Size() const {
  if (fd_ < 0) Fail(QStringLiteral("File not open:"), 0);
  struct stat st;
  if (::fstat(fd_, &st) != 0) Fail(QStringLiteral("Cannot read file"), errno);
  return st.st_size;
}

void BinaryFile::Seek(qint64 pos) {
  if (fd_ < 0) Fail(QStringLiteral("File not open:"), 0);
  if (pos < 0) Fail(QStringLiteral("Seek before the start of file"), 0);
  pos_ = pos;
}

qint64 BinaryFile::ReadUpTo(void* data, qint64 n) {
  if (fd_ < 0) Fail(QStringLiteral("File not open:"), 0);
  if (n <= 0) return 0;
  int err = 0;
  const qint64 got = ReadAll(fd_, static_cast<char*>(data), n, pos_, &err);
  if (got < 0) Fail(QStringLiteral("Cannot read file"), err);
  pos_ += got;
  return got;
}

void BinaryFile::Read(void* data, qint64 n) {
  if (ReadUpTo(data, n) < n) Fail(QStringLiteral("Read beyond end of file"), 0);
}

void BinaryFile::Write(const void* data, qint64 n) {
  if (fd_ < 0) Fail(QStringLiteral("File not open:"), 0);
  if (n <= 0) return;
  int err = 0;
  if (!WriteAll(fd_, static_cast<const char*>(data), n, pos_, &err)) Fail(QStringLiteral("Cannot write file"), err);
  pos_ += n;
}

namespace {

// Numbers as the files hold them, little-endian whatever the machine.
template <typename T>
void ReadLittleEndian(BinaryFile& file, std::span<T> values) {
  file.Read(values.data(), static_cast<qint64>(values.size_bytes()));
  for (T& v : values) v = FromLittleEndian(v);
}

template <typename T>
void WriteLittleEndian(BinaryFile& file, std::span<const T> values) {
  if constexpr (std::endian::native == std::endian::little) {
    file.Write(values.data(), static_cast<qint64>(values.size_bytes()));
  } else {
    std::vector<T> le(values.begin(), values.end());
    for (T& v : le) v = FromLittleEndian(v);
    file.Write(le.data(), static_cast<qint64>(le.size() * sizeof(T)));
  }
}

}  // namespace

void BinaryFile::ReadUInt16s(std::span<uint16_t> values) { ReadLittleEndian(*this, values); }

void BinaryFile::WriteUInt16s(std::span<const uint16_t> values) { WriteLittleEndian(*this, values); }

void BinaryFile::ReadInt32s(std::span<int32_t> values) { ReadLittleEndian(*this, values); }

void BinaryFile::WriteInt32s(std::span<const int32_t> values) { WriteLittleEndian(*this, values); }

// --- little-endian buffers --------------------------------------------------

uint16_t LoadUInt16LE(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int32_t LoadInt32LE(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return static_cast<int32_t>(u);
}

void StoreUInt16LE(void* bytes, uint16_t value) {
  auto* b = static_cast<unsigned char*>(bytes);
  b[0] = static_cast<unsigned char>(value & 0xFF);
  b[1] = static_cast<unsigned char>(value >> 8);
}

void StoreInt32LE(void* bytes, int32_t value) {
  auto* b = static_cast<unsigned char*>(bytes);
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}

// --- whole files and folders -------------------------------------------------

bool FileExists(const QString& path) {
  struct stat st;
  return !path.isEmpty() && StatPath(path, &st) && !S_ISDIR(st.st_mode);
}

bool SameFile(const QString& a, const QString& b) {
  struct stat sa;
  struct stat sb;
  return !a.isEmpty() && !b.isEmpty() && StatPath(a, &sa) && StatPath(b, &sb) && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::optional<FolderIdentity> IdentityOfFolder(const QString& path) {
  struct stat st;
  if (path.isEmpty() || !StatPath(path, &st) || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

bool DirectoryExists(const QString& path) {
  struct stat st;
  return !path.isEmpty() && StatPath(path, &st) && S_ISDIR(st.st_mode);
}

qint64 FileSize(const QString& path) {
  struct stat st;
  if (path.isEmpty() || !StatPath(path, &st) || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

bool DeleteFile(const QString& path) {
  struct stat st;
  if (path.isEmpty() || ::lstat(Native(path).constData(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(Native(path).constData()) == 0;
}

std::optional<FileVersion> VersionOfFile(const QString& path) {
  struct stat st;
  if (path.isEmpty() || !StatPath(path, &st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return VersionOfStatus(st);
}

DeleteOutcome DeleteFileOfVersion(const QString& path, const FileVersion& version) {
  const std::optional<FileVersion> now = VersionOfFile(path);
  if (!now) return DeleteOutcome::Failed;
  if (!(*now == version)) return DeleteOutcome::Changed;
  return DeleteFile(path) ? DeleteOutcome::Deleted : DeleteOutcome::Failed;
}

bool MakeFolders(const QString& path) {
  if (path.isEmpty()) return false;
  if (DirectoryExists(path)) return true;
  return QDir().mkpath(path) && DirectoryExists(path);
}

bool RenameFile(const QString& oldPath, const QString& newPath) {
  struct stat from;
  struct stat to;
  if (oldPath.isEmpty() || newPath.isEmpty()) return false;
  if (::lstat(Native(oldPath).constData(), &from) != 0) return false;
  if (::lstat(Native(newPath).constData(), &to) == 0 &&
      !(to.st_dev == from.st_dev && to.st_ino == from.st_ino)) {
    return false;  // would replace another file
  }
  return ::rename(Native(oldPath).constData(), Native(newPath).constData()) == 0;
}

bool MatchesMask(const QString& name, const QString& mask) {
  if (mask == QLatin1String("*.*") || mask == QLatin1String("*")) return true;
  // ASCII texts (file names nearly always) are folded as they are compared.
  const bool folded = !(IsAsciiText(name) && IsAsciiText(mask));
  const QString foldedName = folded ? name.toCaseFolded() : QString();
  const QString foldedMask = folded ? mask.toCaseFolded() : QString();
  const QStringView n = folded ? foldedName : name;
  const QStringView m = folded ? foldedMask : mask;
  const auto same = [](QChar a, QChar b) { return FoldAscii(a.unicode()) == FoldAscii(b.unicode()); };
  // "*" and an end without wildcards ("*.ecg", the mask of the recordings):
  // the name's end is compared, with no search.
  const QStringView end = m.sliced(std::min<qsizetype>(m.size(), 1));
  const auto wildcard = [](QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('?'); };
  if (m.size() > 1 && m[0] == '*' && std::none_of(end.begin(), end.end(), wildcard)) {
    if (n.size() < end.size()) return false;
    const QStringView nameEnd = n.sliced(n.size() - end.size());
    return std::equal(end.begin(), end.end(), nameEnd.begin(), same);
  }
  // Greedy match with one back-track point for the last "*".
  qsizetype ni = 0;
  qsizetype mi = 0;
  qsizetype starM = -1;
  qsizetype starN = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || same(m[mi], n[ni]))) {
      ++ni;
      ++mi;
    } else if (mi < m.size() && m[mi] == '*') {
      starM = mi++;
      starN = ni;
    } else if (starM >= 0) {
      mi = starM + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

namespace {

bool FileNameBefore(const QString& a, const QString& b) {
  const int c = CompareWithoutCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

// Whether the bytes of an entry are the ASCII name `name` (false for any
// other bytes, which are decoded instead).
bool IsAsciiName(std::string_view entry, const QString& name) {
  if (static_cast<qsizetype>(entry.size()) != name.size()) return false;
  for (size_t i = 0; i < entry.size(); ++i) {
    const auto byte = static_cast<unsigned char>(entry[i]);
    if (byte >= 0x80 || byte != name[static_cast<qsizetype>(i)].unicode()) return false;
  }
  return true;
}

}  // namespace

void SortFileNames(QStringList& names) { std::sort(names.begin(), names.end(), FileNameBefore); }

QList<ListedFile> ListFileEntries(const QString& dir, const QString& mask, QStringList* undecodable,
                                  ListOrder order, const QList<ListedFile>* earlier) {
  QList<ListedFile> result;
  qsizetype next = 0;  // where in *earlier the next entry is looked for
  ScanDirectory(dir, [&](std::string_view entry, EntryKind kind, quint64 inode) {
    if (entry.front() == '.') return true;  // hidden
    // A folder that did not change lists the same names in the same order.
    const QString* known = nullptr;
    if (earlier && next < earlier->size() && IsAsciiName(entry, (*earlier)[next].name)) {
      known = &(*earlier)[next++].name;
    }
    if (kind == EntryKind::Link || kind == EntryKind::Unknown) {
      // A link counts as the file it leads to; a dangling one is no file.
      struct stat st;
      const QByteArray path = Native(dir) + '/' + QByteArray(entry.data(), static_cast<qsizetype>(entry.size()));
      kind = ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
    }
    if (kind != EntryKind::File) return true;
    if (known) {
      result.append({*known, inode});
      return true;
    }
    bool valid = false;
    const QString name = DecodeFileName(entry, &valid);
    if (valid) {
      if (MatchesMask(name, mask)) result.append({name, inode});
    } else if (undecodable && MatchesMask(ShownFileName(entry), mask)) {
      undecodable->append(ShownFileName(entry));
    }
    return true;
  });
  if (order == ListOrder::ByName) {
    std::sort(result.begin(), result.end(),
              [](const ListedFile& a, const ListedFile& b) { return FileNameBefore(a.name, b.name); });
  }
  return result;
}

QStringList ListFiles(const QString& dir, const QString& mask, QStringList* undecodable) {
  QStringList names;
  for (ListedFile& file : ListFileEntries(dir, mask, undecodable)) names.append(std::move(file.name));
  return names;
}

bool CopyFile(const QString& src, const QString& dst, bool failIfExists, QString* errorMessage,
              const FileVersion* sourceVersion) {
  auto refuse = [&](const QString& why) {
    if (errorMessage) *errorMessage = why;
    return false;
  };
  struct stat from;
  if (src.isEmpty() || !StatPath(src, &from)) {
    return refuse(QStringLiteral("Cannot open file \"%1\": %2").arg(WindowsPathOf(src), ErrorText(errno)));
  }
  if (!S_ISREG(from.st_mode)) return refuse(QStringLiteral("\"%1\" is not a file").arg(WindowsPathOf(src)));
  struct stat to;
  if (!dst.isEmpty() && StatPath(dst, &to)) {
    // On Linux copying a file onto itself would empty it.
    if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
      return refuse(QStringLiteral("\"%1\" and \"%2\" are the same file").arg(WindowsPathOf(src), WindowsPathOf(dst)));
    }
    if (failIfExists) return refuse(QStringLiteral("\"%1\" already exists").arg(WindowsPathOf(dst)));
    if (S_ISDIR(to.st_mode)) return refuse(QStringLiteral("\"%1\" is a folder").arg(WindowsPathOf(dst)));
  }
  try {
    BinaryFile in(src, BinaryFile::Mode::Read);
    if (sourceVersion && !(in.VersionAtOpen() == *sourceVersion)) {
      return refuse(QStringLiteral("\"%1\" was stored anew or written into by another program since it was read: "
                                   "not copied")
                        .arg(WindowsPathOf(src)));
    }
    PendingFile out(dst, LinkAtPath::Replace);
    std::vector<char> buffer(1 << 20);
    for (;;) {
      const qint64 got = in.ReadUpTo(buffer.data(), static_cast<qint64>(buffer.size()));
      if (got <= 0) break;
      out.Write(buffer.data(), got);
    }
    out.SetMode(from.st_mode);
    out.SetModificationTime(from.st_mtim);
    out.Commit();
  } catch (const InOutError& e) {
    return refuse(e.Message());
  }
  return true;
}

QByteArray ReadWholeFile(const QString& path, qint64 maxBytes) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  const auto tooLarge = [&](qint64 size) {
    if (maxBytes >= 0 && size > maxBytes) {
      throw InOutError(QStringLiteral("File too large \"%1\" (more than %2 bytes)").arg(WindowsPathOf(path)).arg(maxBytes));
    }
  };
  qint64 size = file.SizeAtOpen();
  tooLarge(size);
  QByteArray bytes(size, Qt::Uninitialized);  // exactly the size, no room to grow
  const qint64 got = file.ReadUpTo(bytes.data(), size);
  bytes.resize(got);
  // A file that grew while being read is read to its end.
  char chunk[65536];
  for (qint64 more; (more = file.ReadUpTo(chunk, sizeof chunk)) > 0;) {
    tooLarge(bytes.size() + more);
    bytes.append(chunk, more);
  }
  return bytes;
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

void AtomicWriteFile(const QString& path, const QByteArray& bytes, LinkAtPath link) {
  PendingFile out(path, link);
  out.Write(bytes.constData(), bytes.size());
  out.Commit();
}

// --- Files left for other programs ----------------------------------------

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

// Makes the folder dir inside its existing parent, with the parent's
// permissions (a group's folder stays writable by the group). False when
// there is no folder at dir afterwards.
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
    struct stat parent {};
    if (errno != ENOENT || !StatPath(QFileInfo(dir).absolutePath(), &parent)) return false;
    if (::mkdir(native.constData(), 0700) == 0) {
      ::chmod(native.constData(), parent.st_mode & 03777);
      return true;
    }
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
      throw InOutError(QStringLiteral("Cannot create folder \"%1\": %2").arg(WindowsPathOf(dir), ErrorText(errno)));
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
  ScanDirectory(dir, [&](std::string_view entry, EntryKind) {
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

bool EntryExists(const QString& path) {
  struct stat st;
  return !path.isEmpty() && ::lstat(Native(path).constData(), &st) == 0;
}

bool RemoveEmptyFolder(const QString& path) {
  struct stat st;
  if (path.isEmpty() || ::lstat(Native(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return ::rmdir(Native(path).constData()) == 0;
}

void OpenForAppend(QFile& file, const QString& path) {
  const QByteArray native = Native(path);
  // A link that a racing program puts back at once is replaced a few times,
  // then refused: the log is never worth a loop without end.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // O_NOFOLLOW: a symbolic link at the name fails the open (ELOOP), even
    // one that leads nowhere, which O_CREAT would otherwise make a file at.
    // O_NONBLOCK: a named pipe with no reader fails at once instead of
    // waiting for one.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(native.constData(), kFlags, 0666);
    if (fd < 0) {
      if (errno != ELOOP) {
        throw InOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(WindowsPathOf(path), ErrorText(errno)));
      }
    } else {
      struct stat st {};
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw InOutError(QStringLiteral("Cannot open file \"%1\": not a regular file").arg(WindowsPathOf(path)));
      }
      if (st.st_nlink == 1) {
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
          ::close(fd);
          throw InOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(WindowsPathOf(path), file.errorString()));
        }
        return;
      }
      ::close(fd);
      // No name left (removed meanwhile): open again, which makes it.
      if (st.st_nlink == 0) continue;
    }
    // A link, or a file with other names: an empty file of ours is renamed
    // into its place, so that the link's target or the file's other names
    // are never written.
    PendingFile replacement(path, LinkAtPath::Replace);
    replacement.Commit();
  }
  throw InOutError(QStringLiteral("Cannot open file \"%1\": it is a link").arg(WindowsPathOf(path)));
}

namespace {

// Where the byte c next occurs in data from `from` on; size when it does not.
qsizetype NextByte(const char* data, qsizetype from, qsizetype size, char c) {
  const void* at = std::memchr(data + from, c, static_cast<size_t>(size - from));
  return at ? static_cast<const char*>(at) - data : size;
}

// Calls line(from, to) for each line of bytes, as SplitTextLines cuts them.
// The next CR and the next LF are each found with memchr and looked for
// again only once the lines have passed them, so every byte is looked at
// once whatever mix of line ends the file holds.
template <typename Line>
void ForEachTextLine(const QByteArray& bytes, EmptyLines empty, Line line) {
  const char* data = bytes.constData();
  const qsizetype size = bytes.size();
  qsizetype nextCr = -1;
  qsizetype nextLf = -1;
  qsizetype start = 0;
  while (start < size) {
    if (nextCr < start) nextCr = NextByte(data, start, size, '\r');
    if (nextLf < start) nextLf = NextByte(data, start, size, '\n');
    const qsizetype end = std::min(nextCr, nextLf);
    if (end == size) {
      line(start, size);  // a last line without a line break
      return;
    }
    if (end > start || empty == EmptyLines::Keep) line(start, end);
    start = end + 1;
    if (data[end] == '\r' && start < size && data[start] == '\n') ++start;
  }
}

}  // namespace

QStringList SplitTextLines(const QByteArray& bytes, EmptyLines empty) {
  // Counted first, so the list is allocated once at its size.
  qsizetype count = 0;
  ForEachTextLine(bytes, empty, [&](qsizetype, qsizetype) { ++count; });
  QStringList lines;
  lines.reserve(count);
  const char* data = bytes.constData();
  ForEachTextLine(bytes, empty, [&](qsizetype from, qsizetype to) {
    lines.append(FromWindows1252(data + from, static_cast<int>(to - from)));
  });
  return lines;
}

QByteArray JoinTextLines(const QStringList& lines) {
  // One buffer for the whole file: a character takes at most one byte.
  qsizetype most = 0;
  for (const QString& line : lines) most += line.size() + 2;
  QByteArray bytes(most, Qt::Uninitialized);
  char* out = bytes.data();
  for (const QString& line : lines) {
    out += ToWindows1252(QStringView(line), out);
    *out++ = '\r';
    *out++ = '\n';
  }
  bytes.truncate(out - bytes.constData());
  return bytes;
}

QStringList ReadTextLines(const QString& path, EmptyLines empty) {
  return SplitTextLines(ReadWholeFile(path, kTextFileSizeLimit), empty);
}

void WriteTextLines(const QString& path, const QStringList& lines, LinkAtPath link) {
  AtomicWriteFile(path, JoinTextLines(lines), link);
}

}  // namespace vantrel
