#include "core/pending_index_lines.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>

#include "platform/atomic_write.h"
#include "platform/directory_scan.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text_files.h"
#include "core/recording_index.h"

namespace vantrel {
namespace {

// A program leaves one short line a file; a file of many thousands of
// lines is none of ours.
constexpr qint64 kMostChangeFileBytes = 1 << 20;

QString ChangesFolder(const QString& hostDir) { return hostDir + QStringLiteral("/.MIJNPAT.waiting"); }

// "<time>-<process>-<n>": the time first, so that a listing by name reads
// them in the order they were left.
bool IsChangeFileName(std::string_view name) {
  return !name.empty() && name.front() != '-' &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// An earlier version's change files, among the recordings, and their marker.
constexpr std::string_view kEarlierChangePrefix = ".MIJNPAT.pending-";
QString EarlierMarker(const QString& hostDir) { return hostDir + QStringLiteral("/.MIJNPAT.pending"); }
bool IsEarlierChangeFileName(std::string_view name) {
  // Not the temporary file a whole-file write made for one (".<name>.vantrel-tmp...").
  if (!name.starts_with(kEarlierChangePrefix) || name.size() == kEarlierChangePrefix.size()) return false;
  return std::all_of(name.begin() + kEarlierChangePrefix.size(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

const QString kAdd = QStringLiteral("add");
const QString kRemove = QStringLiteral("remove");

// "add|remove*folder*name": no field can hold a "*" (a Windows path cannot,
// an indexed name does not).
QString ChangeLine(const WaitingIndexChange& change) {
  return QStringList{change.kind == WaitingIndexChange::Kind::Add ? kAdd : kRemove, change.dir, change.fileName}
      .join(QLatin1Char('*'));
}

// The change a line holds: the form above; an earlier version's, which had
// the file's version in five more fields; or an index line of a still
// earlier one (its recording added).
std::optional<WaitingIndexChange> ParseChangeLine(const QString& line) {
  const QStringList fields = line.split(QLatin1Char('*'));
  if (fields.size() == kIndexFieldCount) {
    const QStringList indexFields = SplitIndexLine(line);
    return WaitingIndexChange{WaitingIndexChange::Kind::Add, indexFields[4], indexFields[5]};
  }
  constexpr int kChangeFields = 3;
  constexpr int kVersionFields = 5;
  if (fields.size() != kChangeFields && fields.size() != kChangeFields + kVersionFields) return std::nullopt;
  if (fields[0] != kAdd && fields[0] != kRemove) return std::nullopt;
  for (qsizetype i = kChangeFields; i < fields.size(); ++i) {
    bool number = false;
    fields[i].toLongLong(&number);
    if (!number) return std::nullopt;
  }
  return WaitingIndexChange{fields[0] == kAdd ? WaitingIndexChange::Kind::Add : WaitingIndexChange::Kind::Remove,
                            fields[1], fields[2]};
}

// Writes the change as a new file of the changes folder, held.
HeldFile WriteChange(const QString& hostDir, const WaitingIndexChange& change) {
  static std::atomic<unsigned> made{0};
  const qint64 now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const QString stem = QStringLiteral("%1-%2-").arg(now, 20, 10, QLatin1Char('0')).arg(::getpid());
  // Another program (another computer on a shared folder) may have the same
  // process number and clock: a taken name gets the next number.
  const unsigned first = made++;
  return WriteHeldNewFile(
      ChangesFolder(hostDir), [&](int n) { return stem + QString::number(first + unsigned(n)); },
      JoinTextLines({ChangeLine(change)}));
}

}  // namespace

LeftIndexChange::LeftIndexChange(const QString& hostDir, WaitingIndexChange change)
    : hostDir_(hostDir), change_(std::move(change)) {
  LeaveAgain();
}

bool LeftIndexChange::LeaveAgain() {
  if (!file_.Path().isEmpty()) return true;
  try {
    file_ = WriteChange(hostDir_, change_);
    error_.clear();
  } catch (const InOutError& error) {
    error_ = error.Message();
  }
  return Left();
}

void LeftIndexChange::Taken() {
  file_.Remove();
  RemoveEmptyFolder(ChangesFolder(hostDir_));
  lock_.reset();
}

void LeaveWaitingIndexChange(const QString& hostDir, const WaitingIndexChange& change) {
  WriteChange(hostDir, change);
}

WaitingIndexChanges::WaitingIndexChanges(const QString& hostDir) : hostDir_(hostDir) {
  QList<LeftFile> files = ReadLeftFiles(ChangesFolder(hostDir_), IsChangeFileName, kMostChangeFileBytes);
  // An earlier version's changes lie among the recordings: the folder is
  // listed for them only while its marker says that some wait.
  marker_ = EntryExists(EarlierMarker(hostDir_));
  if (marker_) files += ReadLeftFiles(hostDir_, IsEarlierChangeFileName, kMostChangeFileBytes);
  for (const LeftFile& file : std::as_const(files)) {
    files_.append(file.path);
    if (file.state == LeftFile::State::Done || file.state == LeftFile::State::Junk) done_.append(file.path);
    for (const QString& line : SplitTextLines(file.bytes, EmptyLines::Skip)) {
      if (const std::optional<WaitingIndexChange> change = ParseChangeLine(line)) changes_.append(*change);
    }
  }
}

void WaitingIndexChanges::Taken() {
  // In the order they were left (their names begin with the time), not the
  // folder's: their blocks lie in that order too, and a disk that discards
  // what is freed does so faster in order than scattered.
  done_.sort();
  for (const QString& file : std::as_const(done_)) DeleteFile(file);
  if (marker_) {
    // Whatever was put at the marker's name goes with it (a folder when it
    // is empty). An earlier version's change left after the listing, whose
    // marker went just now, is marked again for the next write.
    const QString marker = EarlierMarker(hostDir_);
    if (!DeleteFile(marker)) RemoveEmptyFolder(marker);
    bool left = false;
    ScanDirectory(hostDir_, [&](std::string_view entry, EntryKind) {
      left = IsEarlierChangeFileName(entry) &&
             !files_.contains(hostDir_ + QLatin1Char('/') + QString::fromUtf8(entry.data(), qsizetype(entry.size())));
      return !left;
    });
    try {
      if (left && !EntryExists(marker)) AtomicWriteFile(marker, {});
    } catch (const InOutError&) {
      // Its files stay; the version that left them marks them again.
    }
  }
  RemoveEmptyFolder(ChangesFolder(hostDir_));
}

}  // namespace vantrel
