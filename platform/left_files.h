#pragma once
// Files left for other programs: written whole and held by their writer
// (HeldFile, WriteHeldNewFile), read and told apart by the others
// (ReadLeftFiles). Errors throw InOutError naming the file by its drive form.
// Every function takes host paths; callers map Windows paths with
// MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <functional>
#include <string_view>

#include <QByteArray>
#include <QList>
#include <QString>

namespace vantrel {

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
// its existing parent when missing, with the parent's sharing and never
// sticky (MakeFolders), so that every user who may write into the parent may
// leave files in it and remove the others' too; anything else at its name
// (a file, a link) gives way to the folder.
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
// them is junk, never followed; an entry gone meanwhile is left out. The
// temporary files that writers killed while they wrote one left in dir
// (AtomicWriteFile's names) are removed on the way, once no writer holds
// them.
QList<LeftFile> ReadLeftFiles(const QString& dir, const std::function<bool(std::string_view)>& wanted,
                              qint64 maxBytes);

}  // namespace vantrel
