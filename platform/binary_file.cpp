/*
 * Wraps a POSIX descriptor for the program's binary files and keeps its own position: reads and
 * writes pass pos_ to ReadAll and WriteAll as their offset, and Seek only moves pos_. Opening, by
 * path or relative to an OpenFolder's descriptor, refuses anything but a regular file and keeps
 * the file's version and modification time as they were at open. Every failure throws InOutError
 * naming the file in its Windows form. Little-endian helpers convert arrays and single values, so
 * the bytes on disk are the same on any host. ReadWholeFile reads a file into memory with an
 * optional size cap.
 */
#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <utility>
#include <vector>

#include <QFileInfo>
#include <QTimeZone>

#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_syscalls.h"
#include "platform/paths.h"
#include "platform/text_compare.h"

namespace vantrel {
namespace {

// The bytes of a name or path for a system call, as Native gives them. An
// ASCII name (nearly every one) is narrowed into a buffer of its own: no
// allocation for each of the thousands of files a reindex opens.
class NativeName {
 public:
  // A plain-ASCII name (as IsAsciiText judges it) shorter than the 256-byte buffer is copied one
  // byte per character, leaving room for the terminator. For example, a 12-character name fills
  // ascii_[0..11] and puts '\0' at ascii_[12]. A longer or non-ASCII name goes through Native into
  // other_.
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
  // Copying is deleted because bytes_ may point into this object's own ascii_; a copy would still
  // point at the original's buffer.
  NativeName(const NativeName&) = delete;
  NativeName& operator=(const NativeName&) = delete;
  const char* Bytes() const { return bytes_; }

 private:
  char ascii_[256];
  QByteArray other_;
  const char* bytes_ = nullptr;
};

template <typename T>
T FromLittleEndian(T value) {
  // On a little-endian host the value is returned untouched. Otherwise 2-byte types are swapped
  // with bswap16 and every other size with bswap32, which covers the uint16_t and int32_t used
  // below.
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

// fd_ is -1 when the folder could not be opened, and then there is nothing to close.
OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

// fstatat with flags 0 follows a symbolic link, so a link to a regular file gives that file's
// version. A closed folder, a missing name, or anything but a regular file gives nullopt.
std::optional<FileVersion> OpenFolder::VersionOf(const QString& name) const {
  struct stat st;
  if (fd_ < 0 || ::fstatat(fd_, NativeName(name).Bytes(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return VersionOfStatus(st);
}

// --- BinaryFile -------------------------------------------------------------

BinaryFile::~BinaryFile() { Close(); }

// other.fd_ becomes -1 so that the moved-from object's destructor does not close the descriptor
// now owned here.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_),
      pos_(other.pos_),
      path_(std::move(other.path_)),
      folder_(std::move(other.folder_)),
      versionAtOpen_(other.versionAtOpen_),
      modifiedAtOpenMs_(other.modifiedAtOpenMs_) {
  other.fd_ = -1;
}

// The self-check keeps Close from shutting the very descriptor about to be taken over.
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

// folder_ is cleared so that FileName reports path_ alone. With AT_FDCWD, a relative path is taken
// from the current directory.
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
  // Only the name is kept in path_, and the folder's path goes in folder_; FileName joins the two
  // for messages.
  path_ = name;
  folder_ = folder.Path();
  OpenAt(folder.fd_, mode);
}

// fd is stored only after fstat succeeds; on failure it is closed before Fail throws, so the
// object never owns it.
BinaryFile BinaryFile::OfDescriptor(int fd, const QString& path) {
  BinaryFile file;
  file.path_ = path;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    file.Fail(QStringLiteral("Cannot read file"), err);
  }
  file.fd_ = fd;
  file.versionAtOpen_ = VersionOfStatus(st);
  // Milliseconds since the epoch, with the sub-millisecond part dropped: 5 s and 123456789 ns give
  // 5123 ms.
  file.modifiedAtOpenMs_ = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
  return file;
}

QString BinaryFile::FileName() const { return folder_.isEmpty() ? path_ : folder_ + QLatin1Char('/') + path_; }

// Opens path_, relative to dirFd when it is relative.
void BinaryFile::OpenAt(int dirFd, Mode mode) {
  // Create truncates an existing file. With O_NOFOLLOW, a symbolic link at the final name fails
  // with ELOOP, which is reported below as a link.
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
    const FileUse use = mode == Mode::Read ? FileUse::Read : FileUse::Write;
    throw InOutError(
        QStringLiteral("Cannot open file \"%1\": %2").arg(WindowsPathOf(FileName()), FileErrorText(err, FileName(), use)));
  }
  struct stat st {};
  // If fstat itself fails, st stays zeroed, so folder is false and the message says "not a regular
  // file".
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    const QString shown = WindowsPathOf(FileName());
    if (folder) throw InOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(shown, ErrorText(EISDIR)));
    throw InOutError(QStringLiteral("Cannot open file \"%1\": not a regular file").arg(shown));
  }
  // The status is read again after ShareWithFolder, so the version kept below is taken after that
  // call.
  if (mode == Mode::Create) {
    ShareWithFolder(fd, QFileInfo(FileName()).absolutePath());
    ::fstat(fd, &st);
  }
  // fd_ is set only once every check has passed. A throw above leaves the object closed, since
  // Open ran Close first.
  fd_ = fd;
  versionAtOpen_ = VersionOfStatus(st);
  modifiedAtOpenMs_ = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// This is the modification time captured at open, not the file's current one.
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

// Does nothing on a closed file. A failed fdatasync throws with the system's error text.
void BinaryFile::Sync() {
  if (fd_ >= 0 && ::fdatasync(fd_) != 0) Fail(QStringLiteral("Cannot write"), errno);
}

// An err of 0 adds no system text, e.g. File not open: "<path>". Fail always throws, and callers
// such as OfDescriptor rely on it never returning.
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

// Only the position is recorded here; it is not checked against the file's size.
void BinaryFile::Seek(qint64 pos) {
  if (fd_ < 0) Fail(QStringLiteral("File not open:"), 0);
  if (pos < 0) Fail(QStringLiteral("Seek before the start of file"), 0);
  pos_ = pos;
}

// got may be less than n, and 0 once pos_ is at the end; a negative result from ReadAll is an
// error. pos_ moves by exactly what was read.
qint64 BinaryFile::ReadUpTo(void* data, qint64 n) {
  if (fd_ < 0) Fail(QStringLiteral("File not open:"), 0);
  if (n <= 0) return 0;
  int err = 0;
  const qint64 got = ReadAll(fd_, static_cast<char*>(data), n, pos_, &err);
  if (got < 0) Fail(QStringLiteral("Cannot read file"), err);
  pos_ += got;
  return got;
}

// A short read throws after ReadUpTo has already moved pos_ past the bytes that did arrive.
void BinaryFile::Read(void* data, qint64 n) {
  if (ReadUpTo(data, n) < n) Fail(QStringLiteral("Read beyond end of file"), 0);
}

// pos_ moves by n only when WriteAll reports success; otherwise Fail throws and pos_ stays where
// it was.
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
  // Bytes are read in place and then swapped element by element; a short read throws before any
  // conversion.
  file.Read(values.data(), static_cast<qint64>(values.size_bytes()));
  for (T& v : values) v = FromLittleEndian(v);
}

template <typename T>
void WriteLittleEndian(BinaryFile& file, std::span<const T> values) {
  if constexpr (std::endian::native == std::endian::little) {
    file.Write(values.data(), static_cast<qint64>(values.size_bytes()));
  } else {
    // On a big-endian host a converted copy is written, and the caller's span stays unchanged. The
    // byte swap is its own inverse, so FromLittleEndian also converts to little-endian.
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
  // The value is assembled byte by byte, so neither alignment nor the host's byte order matters:
  // bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

int32_t LoadInt32LE(const void* bytes) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
  // The bytes are combined in uint32_t so that no shift reaches int's sign bit; FF FF FF FF
  // becomes 0xFFFFFFFF and then -1.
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
  // Byte i takes bits 8i to 8i+7, so 0x12345678 is stored as 78 56 34 12.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}

// A negative maxBytes means no limit. The check runs both on the size at open and on each growth
// after it.
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes) {
  BinaryFile file(path, BinaryFile::Mode::Read);
  const auto tooLarge = [&](qint64 size) {
    if (maxBytes >= 0 && size > maxBytes) {
      throw InOutError(QStringLiteral("File too large \"%1\" (more than %2 bytes)").arg(WindowsPathOf(path)).arg(maxBytes));
    }
  };
  qint64 size = file.SizeAtOpen();
  tooLarge(size);
  // The first read is sized by SizeAtOpen. If the file shrank meanwhile, fewer bytes arrive, and
  // resize trims the buffer to what came.
  QByteArray bytes(size, Qt::Uninitialized);  // exactly the size, no room to grow
  const qint64 got = file.ReadUpTo(bytes.data(), size);
  bytes.resize(got);
  // A file that grew while being read is read to its end.
  char chunk[65536];
  // The loop ends when ReadUpTo returns 0 at the end. The cap is checked before each chunk is
  // appended.
  for (qint64 more; (more = file.ReadUpTo(chunk, sizeof chunk)) > 0;) {
    tooLarge(bytes.size() + more);
    bytes.append(chunk, more);
  }
  return bytes;
}

}  // namespace vantrel
