#pragma once
// Changes of the index that wait in the folder for its next write. Every
// program that stores, replaces or deletes a recording first leaves the
// change in the folder (LeftIndexChange), holds it while it works, writes the
// index under the folder's lock, and only then removes it. The next program
// that writes the index, whichever and whenever, takes in every change it
// finds there (WaitingIndexChanges). So a program that cannot get the lock
// (another one hung, or stopped in a debugger, in an index change or a
// reindex), or that is killed or stopped at any moment between its first
// step and its index write, loses nothing: its change is there for the next
// write. No program waits for another or keeps a thread.
//
// A change names a recording, never its patient: taking it in indexes the
// name as a reindex would (core/recording_index.h), from the file as it
// stands then, so taking one in twice, or one whose writer has not finished,
// does no harm, and the order in which changes were left does not matter.
//
// The changes are files of the hidden folder ".MIJNPAT.waiting" beside the
// index, each written whole under a name no other change had
// (WriteHeldNewFile), and removed only once an index that took it in is in
// place; one whose writer still holds it stays for the writer to remove. An
// index write looks into that small folder, never through the recordings;
// it removes the folder when it leaves it empty. An earlier version left its
// changes as ".MIJNPAT.pending-..." files among the recordings, with a
// marker ".MIJNPAT.pending": they are still taken in.
//
// The folder is writable by everyone who records into it, so what a file
// holds is outside input: the taker checks each change as it checks any
// index line (core/recording_paths.h) and drops what does not pass.

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/folder_lock.h"
#include "platform/left_files.h"

namespace vantrel {

struct WaitingIndexChange {
  enum class Kind {
    Add,     // the recording was stored or replaced
    Remove,  // the recording was deleted
  };
  Kind kind = Kind::Add;
  // The folder as the index line writes it, and the recording's file name
  // in it, exactly as the folder holds it (or held it).
  QString dir;
  QString fileName;
};

// A change this program left in the host folder hostDir and holds until it
// is taken in (Taken) or the object goes (the change then waits for the
// index's next write, whoever makes it). Where it cannot be written (a full
// disk, a folder that refuses a new file), Error() says why none waits, and
// the recording's file may be changed only while this program holds the
// folder's lock from before that change to its own index write
// (HoldFolderLock; core/recording_index.h, LeaveRecordingChange): then no
// other write of the index comes between, and nothing is lost.
class LeftIndexChange {
 public:
  LeftIndexChange(const QString& hostDir, WaitingIndexChange change);
  LeftIndexChange(LeftIndexChange&&) noexcept = default;
  LeftIndexChange& operator=(LeftIndexChange&&) noexcept = default;

  const QString& HostDir() const { return hostDir_; }
  const WaitingIndexChange& Change() const { return change_; }
  bool Left() const { return error_.isEmpty(); }
  const QString& Error() const { return error_; }
  // Leaves the change once more where it could not be left (a delete has
  // made room since); true when it now waits.
  bool LeaveAgain();
  // The folder's lock, held until the change is taken in or the object goes.
  void HoldFolderLock(FolderLock lock) { lock_.emplace(std::move(lock)); }
  bool HoldsFolderLock() const { return lock_.has_value(); }
  // An index that took the change in is in place: its file goes, and the
  // folder's lock.
  void Taken();

 private:
  QString hostDir_;
  WaitingIndexChange change_;
  HeldFile file_;
  QString error_;
  std::optional<FolderLock> lock_;
};

// Leaves `change` for the next write of the index of the folder hostDir,
// without holding it. Throws InOutError when it cannot be written.
void LeaveWaitingIndexChange(const QString& hostDir, const WaitingIndexChange& change);

// The changes waiting in hostDir, read while its lock is held, just before
// the index is written: a line a change (in the form LeftIndexChange writes,
// or as earlier versions wrote them); other lines, and files too big to be
// ours, give none. Taken() after the index was written removes every file
// that was looked at and is no longer held, those that gave no change too;
// when it is not called (the write failed, or the program was killed) they
// all stay for the next write.
class WaitingIndexChanges {
 public:
  explicit WaitingIndexChanges(const QString& hostDir);

  const QList<WaitingIndexChange>& Changes() const { return changes_; }
  // The files of the changes, for telling whether a later look finds others.
  const QStringList& Files() const { return files_; }
  void Taken();

 private:
  QString hostDir_;
  QStringList files_;
  QStringList done_;  // the files whose writers are done or gone
  bool marker_ = false;
  QList<WaitingIndexChange> changes_;
};

}  // namespace vantrel
