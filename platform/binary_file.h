#pragma once
// Untyped files on the host: block I/O at offsets, little-endian numbers,
// folders held open for the many files read from them, and a whole file read
// at once. Errors throw InOutError naming the file by its drive form.
// Every function takes host paths; callers map Windows paths with
// MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <cstdint>
#include <optional>
#include <span>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "platform/file_version.h"

namespace vantrel {

class OpenFolder;

// An untyped file read and written in blocks of bytes. Errors throw
// InOutError with a message that names the file.
class BinaryFile {
 public:
  enum class Mode {
    Read,       // existing file, read only
    ReadWrite,  // existing file, read and write
    Create,     // created, or emptied when it exists; read and write. A
                // link at the path is refused: nothing is written through it.
  };

  BinaryFile() = default;
  BinaryFile(const QString& path, Mode mode) { Open(path, mode); }
  // The file `name` of an open folder: no walk along the folder's path for
  // each of the thousands of files a reindex opens.
  BinaryFile(const OpenFolder& folder, const QString& name, Mode mode) { Open(folder, name, mode); }
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Takes over fd, open for reading and writing on the regular file at
  // path: for the writers of platform/ that make a file under a name of
  // their own choosing (WriteNewFileUnderFreeName) and go on writing it.
  static BinaryFile OfDescriptor(int fd, const QString& path);

  // Only a regular file opens: a folder, named pipe, device or socket throws
  // InOutError naming it (a pipe would otherwise wait for a writer for ever).
  void Open(const QString& path, Mode mode);
  void Open(const OpenFolder& folder, const QString& name, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Makes what was written durable before others are told the file exists.
  void Sync();
  QString FileName() const;

  qint64 Size() const;
  // Size and last-write time as they were when the file was opened (from
  // the same status call that checked it is a file, so no further call).
  qint64 SizeAtOpen() const { return versionAtOpen_.size; }
  QDateTime LastWriteTimeAtOpen() const;
  // The file's version when it was opened, from that same status call.
  const FileVersion& VersionAtOpen() const { return versionAtOpen_; }
  // The open file's version now (after this program's own writes into it).
  FileVersion VersionNow() const;
  // Moves to byte pos (may lie past the end; a write there extends the file).
  void Seek(qint64 pos);
  qint64 Position() const { return pos_; }
  bool Eof() const { return pos_ >= Size(); }

  // Reads exactly n bytes. When fewer are left, the bytes that are there are
  // stored, the position moves past them and InOutError is thrown.
  void Read(void* data, qint64 n);
  // Reads up to n bytes; returns how many were there.
  qint64 ReadUpTo(void* data, qint64 n);
  void Write(const void* data, qint64 n);
  void ReadAt(qint64 pos, void* data, qint64 n) {
    Seek(pos);
    Read(data, n);
  }
  void WriteAt(qint64 pos, const void* data, qint64 n) {
    Seek(pos);
    Write(data, n);
  }

  // Arrays of little-endian numbers, whatever the host's byte order.
  void ReadUInt16s(std::span<uint16_t> values);
  void WriteUInt16s(std::span<const uint16_t> values);
  void ReadInt32s(std::span<int32_t> values);
  void WriteInt32s(std::span<const int32_t> values);

 private:
  void OpenAt(int dirFd, Mode mode);
  [[noreturn]] void Fail(const QString& what, int err) const;

  int fd_ = -1;
  qint64 pos_ = 0;
  // The path, or the name within folder_ when that is not empty (the whole
  // path is made only for a message).
  QString path_;
  QString folder_;
  FileVersion versionAtOpen_;
  qint64 modifiedAtOpenMs_ = 0;
};

// A folder held open, whose files are looked at by name relative to it: no
// walk along the whole path for each of thousands of files.
class OpenFolder {
 public:
  // A folder that cannot be opened has no files (VersionOf gives none).
  explicit OpenFolder(const QString& dir);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  // The version of the plain file `name` (a link followed, as an open
  // follows it); none when no plain file has that name now.
  std::optional<FileVersion> VersionOf(const QString& name) const;
  // The folder as it was named.
  const QString& Path() const { return dir_; }

 private:
  friend class BinaryFile;
  QString dir_;
  int fd_ = -1;
};

// Little-endian numbers in byte buffers.
uint16_t LoadUInt16LE(const void* bytes);
int32_t LoadInt32LE(const void* bytes);
void StoreUInt16LE(void* bytes, uint16_t value);
void StoreInt32LE(void* bytes, int32_t value);

// The whole file; throws InOutError when it cannot be read, or when it holds
// more than maxBytes (when not negative).
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes = -1);

}  // namespace vantrel
