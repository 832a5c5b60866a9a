#pragma once
// Files on the host: untyped block I/O at offsets, little-endian numbers,
// Windows-1252 text files with CR LF, and whole-file rewrites that never leave
// half a file. Every function takes host paths; callers map Windows paths
// with MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/file_version.h"

class QFile;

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

// True for an existing entry that is not a folder (links followed).
bool FileExists(const QString& path);
bool DirectoryExists(const QString& path);
// True when both paths name one existing entry (same device and inode,
// however reached: links, case, "..").
bool SameFile(const QString& a, const QString& b);
// Which folder path names (its device and inode, links followed), for
// comparing many folders with one status call each; none when path names
// no folder.
struct FolderIdentity {
  quint64 device = 0;
  quint64 inode = 0;
  friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};
std::optional<FolderIdentity> IdentityOfFolder(const QString& path);
// Size in bytes, -1 when the file does not exist.
qint64 FileSize(const QString& path);
// Removes a file (never a folder). False when it could not.
bool DeleteFile(const QString& path);
// The version of the plain file at path (a link followed, as an open
// follows it); none when no plain file is there.
std::optional<FileVersion> VersionOfFile(const QString& path);
// Removes the file at path only while it is still at `version` (the file a
// caller looked at, unchanged): a file stored anew under the name since then,
// or written into, stays. The status call and the removal follow each
// other directly; nothing narrower can be had by name.
enum class DeleteOutcome { Deleted, Changed, Failed };
DeleteOutcome DeleteFileOfVersion(const QString& path, const FileVersion& version);
// Creates the folder and every missing folder above it. True when it exists
// afterwards.
bool MakeFolders(const QString& path);
// Renames a file or folder. Like the Windows call, it refuses to replace an
// existing entry (a change of case only is allowed). False when it could not.
bool RenameFile(const QString& oldPath, const QString& newPath);

// Names (without folder) of the plain files in dir whose names match mask,
// case-insensitively: "*" any run of characters, "?" one character, "*.*"
// everything. Hidden (dot) files are left out; a link counts as what it
// leads to. Sorted by name without case (SortFileNames). A name whose bytes
// are not UTF-8 has no text that opens the file: it is left out, and shown
// in *undecodable (other bytes as \xHH, in the order the folder lists them)
// when that is given.
QStringList ListFiles(const QString& dir, const QString& mask, QStringList* undecodable = nullptr);
// Sorts file names as ListFiles does: without regard to case, names that
// differ only in case in code-unit order.
void SortFileNames(QStringList& names);
// The same listing with each name's inode number as the listing gives it
// (for a link, the link's own; a file system may give none that holds), for
// a caller that asks again later whether a name still lists the same file.
// ListOrder::AsListed leaves the names in the order the folder gives them:
// for a caller that looks them up or sorts what it makes of them, to whom a
// sort of many thousands of names is time lost. `earlier`, when given, is
// (part of) an earlier listing of dir with the same mask, in the order the
// folder gave it: a name it holds at the same place is taken from it, with
// no decoding or mask test, so a folder listed again to see what changed
// costs little more than its pass.
struct ListedFile {
  QString name;
  quint64 listedInode = 0;
};
enum class ListOrder { ByName, AsListed };
QList<ListedFile> ListFileEntries(const QString& dir, const QString& mask, QStringList* undecodable = nullptr,
                                  ListOrder order = ListOrder::ByName, const QList<ListedFile>* earlier = nullptr);
// Case-insensitive wildcard match as used by ListFiles.
bool MatchesMask(const QString& name, const QString& mask);

// Copies src to dst (through a temporary file, so dst is either the old file
// or the whole copy); keeps the source's modification time and permissions.
// A link at dst is replaced by the copy, its target never written.
// Refuses, leaving both untouched, when dst is the same file as src (same
// device and inode, however reached), when dst exists and failIfExists is set,
// or when src is not a file. The reason goes into errorMessage when given.
// With `sourceVersion`, the copy is made only from the file at that version
// (the one the caller looked at): the open file is the one compared, so what
// is copied is what was looked at.
bool CopyFile(const QString& src, const QString& dst, bool failIfExists,
              QString* errorMessage = nullptr, const FileVersion* sourceVersion = nullptr);

// The most a text file from outside (settings, index, patient files) may
// hold. They are small by nature; a larger one is refused rather than read
// into memory whole.
inline constexpr qint64 kTextFileSizeLimit = qint64(16) << 20;

// The whole file; throws InOutError when it cannot be read, or when it holds
// more than maxBytes (when not negative).
QByteArray ReadWholeFile(const QString& path, qint64 maxBytes = -1);

// True for the name of a recording (ending ".ecg") or of a folder's index of
// recordings (MIJNPAT), whatever its case: files that only the recording
// commands write.
bool IsRecordingOrIndexName(const QString& fileName);
// True when the file at path is one of those by its own name, or by the name
// of the file a link at path leads to.
bool IsRecordingOrIndexFile(const QString& path);

// What a whole-file write does with a symbolic link at its path.
enum class LinkAtPath {
  // The file takes the link's place and the link's target is never
  // written: the rule for every file the program makes for itself
  // (reports, result lists, the index, copies, PDF files, the help page),
  // which a link must not turn into a write of another file.
  Replace,
  // The link stays and its target gets the content: only for the files a
  // user may keep elsewhere on purpose (the settings and the conclusion
  // protocols). Refused, naming the link and its target, when the target
  // lies outside the prefix. A recording or a folder's index
  // (IsRecordingOrIndexFile: by its own name or through a link) is refused
  // too: no settings or protocol file is one.
  Follow,
};

// Replaces the file with bytes: written to a temporary file in the same
// folder, synced, then renamed over the old one. On failure the old file stays
// as it was, the temporary file is removed and InOutError is thrown. An
// existing file keeps its permissions; a link is treated as `link` says.
// The temporary files that writes into the folder left when their program
// was killed (".<name>.vantrel-tmp" and eight hexadecimal digits, no longer
// locked by a live writer) are removed first, whatever file they were for.
void AtomicWriteFile(const QString& path, const QByteArray& bytes, LinkAtPath link = LinkAtPath::Replace);

// A file the program makes for itself that a library fills by its name (it
// opens the path itself), put in place whole at the end, as AtomicWriteFile
// does: it is created empty beside `path` under a temporary name, locked and
// named as that function's temporary files are (so a killed program's copy is
// removed by a later write into the folder), and removed when dropped without
// a commit. It is never written through a link: the link at `path` is
// replaced (Commit) or is a taken name (CommitAsNewFile). InOutError when it
// cannot be created.
class FileFilledByName {
 public:
  explicit FileFilledByName(const QString& path);
  ~FileFilledByName();
  FileFilledByName(FileFilledByName&&) noexcept;
  FileFilledByName& operator=(FileFilledByName&&) noexcept;

  // The name the library writes to.
  const QString& TemporaryPath() const;
  // Appends bytes, for a library that writes through a device of ours
  // rather than opening the name itself. InOutError on failure (a full
  // disk): the temporary file is then removed and nothing can be committed.
  void Write(const char* data, qint64 n);
  // Syncs the file and renames it over `path`. InOutError on failure (the
  // temporary file is then removed).
  void Commit();
  // Syncs the file and gives it `path`'s name when no entry of the folder
  // has it, else the first free of "<stem>_2.<ext>", "<stem>_3.<ext>", ...:
  // no file is ever replaced. A name is taken by any entry (a link, even one
  // that leads nowhere, a folder) and whatever its case, as on Windows
  // ("PRINT.PDF" takes "print.pdf"). Returns the path it got. InOutError on
  // failure.
  QString CommitAsNewFile();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Files that programs sharing a folder leave for each other (the index's
// waiting changes): each appears whole under a name no other file had, and
// its writer holds it (a lock, which ends with the process, killed or not)
// for as long as it is still at work on what the file stands for. A reader
// tells a held file from one whose writer is done or gone.
class HeldFile {
 public:
  HeldFile() = default;
  ~HeldFile();
  HeldFile(HeldFile&& other) noexcept;
  HeldFile& operator=(HeldFile&& other) noexcept;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  const QString& Path() const { return path_; }
  // The hold ends; the file stays.
  void Release();
  // The file goes, then the hold.
  void Remove();

 private:
  friend HeldFile WriteHeldNewFile(const QString& dir, const std::function<QString(int)>& nameOf,
                                   const QByteArray& bytes);
  QString path_;
  int fd_ = -1;
};

// Writes bytes as a new file of the folder `dir`, held, under the first of
// nameOf(0), nameOf(1), ... that no entry has (exactly that name: another
// writer's file is never replaced, even one made meanwhile): synced under a
// temporary name as AtomicWriteFile's, then renamed. `dir` is made inside
// its existing parent when missing, with the parent's permissions, so that
// every user who may write into the parent may leave files in it too;
// anything else at its name (a file, a link) gives way to the folder.
// Throws InOutError when the file cannot be written.
HeldFile WriteHeldNewFile(const QString& dir, const std::function<QString(int)>& nameOf, const QByteArray& bytes);

// A file read by ReadLeftFiles.
struct LeftFile {
  enum class State {
    Done,  // its writer is done or gone: the reader may remove it
    Held,  // its writer is still at work
    Junk,  // no plain file, or bigger than any the writers leave (no bytes read)
    Unreadable,  // it cannot be read by this user (another user's): left alone
  };
  QString path;
  QByteArray bytes;
  State state = State::Done;
};
// The entries of the folder `dir` whose names `wanted` takes, read (at most
// maxBytes each) and told apart as LeftFile says, in the folder's order. A
// link at dir, or any other entry that is no folder, has none; a link among
// them is junk, never followed; an entry gone meanwhile is left out.
QList<LeftFile> ReadLeftFiles(const QString& dir, const std::function<bool(std::string_view)>& wanted,
                              qint64 maxBytes);

// Whether any entry has the name path (a link is not followed: one that
// leads nowhere is there too).
bool EntryExists(const QString& path);
// Removes the folder path when it is empty (a link or a file of that name is
// left alone). True when it was removed.
bool RemoveEmptyFolder(const QString& path);

// Opens `file` on the file at `path` for appending (a log that a library
// writes into as it goes), made empty when there is none. Every write goes to
// the end, whatever another program appended meanwhile. Like a whole-file
// write it never writes through a link: a symbolic link at the name (to a
// recording, a file anywhere, or nothing) and a file that has other names too
// (a hard link) give their place to a new, empty file of the program's own,
// and what they lead to stays as it was. Throws InOutError naming the file
// when the name is a folder, named pipe, device or socket, or when no file
// can be opened there.
void OpenForAppend(QFile& file, const QString& path);

// Whether empty lines of a text file are lines: a list whose lines are
// records (the index) leaves them out, so a file of bare line breaks is an
// empty list rather than millions of empty entries.
enum class EmptyLines { Keep, Skip };

// A Windows-1252 text file: lines end in CR LF or LF (a lone CR also ends a
// line); a final line break gives no empty last line. Throws InOutError when
// the file cannot be read or is larger than kTextFileSizeLimit.
QStringList ReadTextLines(const QString& path, EmptyLines empty = EmptyLines::Keep);
// Writes the lines in Windows-1252, each followed by CR LF, through
// AtomicWriteFile (a link treated as `link` says). A character Windows-1252
// lacks becomes "?".
void WriteTextLines(const QString& path, const QStringList& lines, LinkAtPath link = LinkAtPath::Replace);
// The same conversions on bytes in memory.
QStringList SplitTextLines(const QByteArray& bytes, EmptyLines empty = EmptyLines::Keep);
QByteArray JoinTextLines(const QStringList& lines);

}  // namespace vantrel

// Moved as bytes when a listing's list grows.
Q_DECLARE_TYPEINFO(vantrel::ListedFile, Q_RELOCATABLE_TYPE);
