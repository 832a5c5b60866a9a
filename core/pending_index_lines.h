#pragma once
// Changes of the index that wait for the lock of their folder. A program that
// stored or deleted a recording but could not get the folder's lock to change
// the index (another program hung, or stopped in a debugger, in the middle of
// an index change or a reindex) leaves the change in the folder instead, in a
// hidden file of its own written whole. The next program that writes the
// index under the lock takes the waiting changes in, the stopped one included
// once it goes on: so the holder never writes an index without what was
// stored or deleted meanwhile, and no program waits for another or keeps a
// thread. The writer of the change may quit; the change stays.
//
// A change names a recording, never its patient: the line that goes in is
// made from the recording's file when it is taken in (core/recording_index.h),
// so a waiting change can never put older or other words in the index than
// the file holds. It keeps the file's version (FileVersion: which file it is,
// its size and times) so that the taker can tell whether the name still
// holds the file the change was left for.
//
// Each change has its file ".MIJNPAT.pending-<time>-<process>-<n>"; a marker
// ".MIJNPAT.pending", made after every such file, tells that something waits,
// so an index write costs one call when nothing does, and lists the folder
// (thousands of recordings) only when something does. The marker is removed
// before that listing: a change left after the listing makes a marker again,
// so the writer, looking again once it has written, writes once more.
//
// The folder is writable by everyone who records into it, so what a file
// holds is outside input: the taker checks each change as it checks any
// index line (core/recording_paths.h) and drops what does not pass.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/files.h"

namespace vantrel {

struct WaitingIndexChange {
  enum class Kind {
    Add,     // the recording's line goes in (in place of one naming it)
    Remove,  // the lines naming the recording go
  };
  Kind kind = Kind::Add;
  // The folder as the index line writes it, and the recording's file name in
  // it (for a removal, the name of the file deleted, exactly as it was).
  QString dir;
  QString fileName;
  // The file the change was left for (Add: the file stored; Remove: the
  // file deleted). None in a change left by an earlier version of the
  // programs, which kept a whole index line.
  std::optional<FileVersion> version;
};

// Leaves `change` for the next write of the index of the folder hostDir.
// Throws InOutError when it cannot be written.
void LeaveWaitingIndexChange(const QString& hostDir, const WaitingIndexChange& change);

// The changes waiting in hostDir, taken while its lock is held, just before
// the index is written: oldest first, as their files hold them, a line a
// change (in the form LeaveWaitingIndexChange writes, or an index line as
// earlier versions wrote it); other lines, and files too big to be ours, give
// none. Taken() after the index was
// written removes every file that was looked at, those that gave no change
// too; when it is not called (the write failed) they all stay for the next
// write.
class WaitingIndexChanges {
 public:
  explicit WaitingIndexChanges(const QString& hostDir);
  ~WaitingIndexChanges();
  WaitingIndexChanges(const WaitingIndexChanges&) = delete;
  WaitingIndexChanges& operator=(const WaitingIndexChanges&) = delete;

  const QList<WaitingIndexChange>& Changes() const { return changes_; }
  // Whether any file of a change was there, readable or not.
  bool Found() const { return !files_.isEmpty(); }
  void Taken();

 private:
  QString hostDir_;
  QStringList files_;
  QList<WaitingIndexChange> changes_;
  bool taken_ = false;
};

}  // namespace vantrel
