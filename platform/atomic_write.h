#pragma once
// Whole-file writes that never leave half a file: the bytes go to a
// temporary file beside the target, locked while its writer works, synced,
// then renamed over the target; the temporary files of a killed writer are
// removed by the next write into the folder. And the rule for a link at the
// path of such a write (LinkAtPath), with the files it never lands on: a
// recording or a folder's index. Errors throw InOutError naming the file by
// its drive form.
// Every function takes host paths; callers map Windows paths with
// MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>

#include "platform/binary_file.h"

namespace vantrel {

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
// existing file keeps its permissions and, where this user may keep them,
// its owner and group; a new one has the umask's. Either way every class of
// users that may write into the folder can read and write it, in the
// folder's group where its group may write (a shared work folder:
// ShareWithFolder): a rewrite only ever widens who may read the file. A
// link is treated as `link` says.
// The temporary files that writes into the folder left when their program
// was killed (".<name>.vantrel-tmp" and eight hexadecimal digits, no longer
// locked by a live writer) are removed first, whatever file they were for.
void AtomicWriteFile(const QString& path, const QByteArray& bytes, LinkAtPath link = LinkAtPath::Replace);

// A new file of the folder dir that appears whole, never in the making: its
// bytes are written under a temporary name (as AtomicWriteFile's, so a killed
// program's is removed by a later write into the folder), synced, and the
// file then takes the first of nameOf(0), nameOf(1), ... that no entry of the
// folder has, whatever its case (as on Windows), never replacing one, even
// one that appears meanwhile; beforeName(name) runs before each name is tried
// (a program leaves its index change for the name there; what it throws ends
// the write, and nothing takes a name). Returns the file, open for reading
// and writing more, and its name in *name. Its mode is a new file's
// (ShareWithFolder). Throws InOutError when it cannot be written or named.
BinaryFile WriteNewFileUnderFreeName(const QString& dir, const std::function<QString(int)>& nameOf,
                                     const QByteArray& bytes, const std::function<void(const QString&)>& beforeName,
                                     QString* name);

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

}  // namespace vantrel
