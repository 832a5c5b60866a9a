#pragma once
// Inside platform/ only, not an interface of the rest of the tree: the file
// behind every write that puts a whole file in place (AtomicWriteFile,
// FileFilledByName, CopyFile, WriteHeldNewFile, and the file that takes a
// link's place for OpenForAppend). Defined in atomic_write.cpp, beside the
// temporary names it uses and their clean-up.

#include <sys/types.h>

#include <ctime>
#include <functional>
#include <string_view>

#include <QByteArray>
#include <QString>

namespace vantrel {

// Defined in platform/atomic_write.h. Declared here, not included: the
// source that defines PendingFile includes this header, so this header may
// not include that room back.
enum class LinkAtPath;

// A new file written beside its final place and renamed over it at the end.
// Until Commit succeeds nothing at the final place changes; a writer that is
// dropped without Commit removes its temporary file, and one that was killed
// has its temporary file removed by the next write into the same folder.
// The temporary file stays open, and locked, until its name is gone: renamed
// into place or removed. Another program's clean-up takes a file it can lock
// for a killed write's, so the lock may not end before the name does.
class PendingFile {
 public:
  PendingFile(const QString& path, LinkAtPath link);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void Write(const char* data, qint64 n);

  void SetMode(mode_t mode);
  void SetModificationTime(const struct timespec& mtime);

  const QString& TemporaryPath() const { return temp_; }

  void Commit();

  // Like Commit, but the file takes the target's name only when no entry
  // has it, else the first free of "<stem>_2.<ext>", "<stem>_3.<ext>", ...: an
  // existing entry is never replaced, even one that appears meanwhile. Any
  // entry takes its name (a link too, which is never followed), and takes
  // it whatever its case, as on Windows.
  QString CommitAsNewFile();

  // Like CommitAsNewFile, under the first free of nameOf(0), nameOf(1), ...
  // in the same folder, exactly as they are spelt; the file stays open, and
  // locked, in the descriptor returned.
  int CommitHeld(const std::function<QString(int)>& nameOf, QString& path);

  // Like CommitAsNewFile, under the first of nameOf(0), nameOf(1), ... that
  // no entry has in any case; beforeName(name) runs before each name is
  // tried. The file stays open (read and write, not locked) in the
  // descriptor returned.
  int CommitUnderFreeName(const std::function<QString(int)>& nameOf,
                          const std::function<void(const QString&)>& beforeName, QString& path);

 private:
  static constexpr int kMaxNumberedNames = 100000;

  void Sync();
  void Committed();
  void SyncFolder() const;
  void Close();
  static bool RenameWithoutReplacing(const QByteArray& from, const QByteArray& to);
  bool LockedInPlace() const;
  void Discard();
  [[noreturn]] void Fail(int err);

  QString path_;
  QString target_;
  QString temp_;
  int fd_ = -1;
  qint64 written_ = 0;
  bool created_ = false;
  bool committed_ = false;
};

// Whether `entry` names a temporary file a PendingFile makes, for any target.
bool IsTemporaryFileName(std::string_view entry);
// Removes the temporary file at path once no writer holds it (its program was
// killed or crashed); one a running write holds stays.
void RemoveTemporaryFileIfLeft(const QByteArray& path);

}  // namespace vantrel
