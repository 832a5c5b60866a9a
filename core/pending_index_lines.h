#pragma once
// Index lines that wait for the lock of their folder. A program that stored
// a recording but could not get the folder's lock to add its line to the
// index (another program hung, or stopped in a debugger, in the middle of an
// index change or a reindex) leaves the line in the folder instead, in a
// hidden file of its own written whole. The next program that writes the
// index under the lock takes the waiting lines in, the stopped one included
// once it goes on: so the holder never writes an index without what was
// stored meanwhile, and no program waits for another or keeps a thread. The
// writer of the line may quit; the line stays.
//
// Each line has its file ".MIJNPAT.pending-<time>-<process>-<n>"; a marker
// ".MIJNPAT.pending", made after every such file, tells that something waits,
// so an index write costs one call when nothing does, and lists the folder
// (thousands of recordings) only when something does. The marker is removed
// before that listing: a line left after the listing makes a marker again, so
// the writer, looking again once it has written, writes once more.

#include <QString>
#include <QStringList>

namespace vantrel {

// Leaves `line`, the index line of a recording in the folder hostDir, for the
// next write of that folder's index. Throws InOutError when it cannot be
// written.
void LeavePendingIndexLine(const QString& hostDir, const QString& line);

// The lines waiting in hostDir, taken while its lock is held, just before the
// index is written: oldest first, and only those whose recording is still in
// the folder. Taken() after the index was written removes their files (those
// of recordings gone too); when it is not called (the write failed) they all
// stay for the next write.
class PendingIndexLines {
 public:
  explicit PendingIndexLines(const QString& hostDir);
  ~PendingIndexLines();
  PendingIndexLines(const PendingIndexLines&) = delete;
  PendingIndexLines& operator=(const PendingIndexLines&) = delete;

  const QStringList& Lines() const { return lines_; }
  // Whether any line was waiting, its recording still there or not.
  bool Found() const { return !files_.isEmpty(); }
  void Taken();

 private:
  QString hostDir_;
  QStringList files_;
  QStringList lines_;
  bool taken_ = false;
};

}  // namespace vantrel
