#include "core/pending_index_lines.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>

#include <QFile>

#include "platform/directory_scan.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "core/recording_index.h"

namespace vantrel {
namespace {

constexpr std::string_view kChangeFilePrefix = ".MIJNPAT.pending-";
// A program leaves one short line a file; a file of many thousands of
// lines is none of ours.
constexpr qint64 kMostChangeFileBytes = 1 << 20;

QString MarkerPath(const QString& hostDir) { return hostDir + QStringLiteral("/.MIJNPAT.pending"); }

// A change's own file: the prefix, then the time, process and number. Not the
// temporary file a whole-file write makes for it (".<name>.vantrel-tmp...").
bool IsChangeFile(std::string_view name) {
  if (!name.starts_with(kChangeFilePrefix) || name.size() == kChangeFilePrefix.size()) return false;
  return std::all_of(name.begin() + kChangeFilePrefix.size(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

const QString kAdd = QStringLiteral("add");
const QString kRemove = QStringLiteral("remove");
constexpr int kChangeFieldCount = 8;

// "add|remove*folder*name*device*inode*size*modified*changed": no field can
// hold a "*" (a Windows path cannot, an indexed name does not).
QString ChangeLine(const WaitingIndexChange& change) {
  const FileVersion v = change.version.value_or(FileVersion{});
  return QStringList{change.kind == WaitingIndexChange::Kind::Add ? kAdd : kRemove,
                     change.dir,
                     change.fileName,
                     QString::number(v.device),
                     QString::number(v.inode),
                     QString::number(v.size),
                     QString::number(v.modifiedNs),
                     QString::number(v.changedNs)}
      .join(QLatin1Char('*'));
}

// The change a file's one line holds: the form above, or an index line of an
// earlier version (its recording to be added, its file not known).
std::optional<WaitingIndexChange> ParseChangeLine(const QString& line) {
  const QStringList fields = line.split(QLatin1Char('*'));
  if (fields.size() == kIndexFieldCount) {
    const QStringList indexFields = SplitIndexLine(line);
    return WaitingIndexChange{WaitingIndexChange::Kind::Add, indexFields[4], indexFields[5], std::nullopt};
  }
  if (fields.size() != kChangeFieldCount || (fields[0] != kAdd && fields[0] != kRemove)) return std::nullopt;
  FileVersion version;
  bool ok[5] = {};
  version.device = fields[3].toULongLong(&ok[0]);
  version.inode = fields[4].toULongLong(&ok[1]);
  version.size = fields[5].toLongLong(&ok[2]);
  version.modifiedNs = fields[6].toLongLong(&ok[3]);
  version.changedNs = fields[7].toLongLong(&ok[4]);
  if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) return std::nullopt;
  return WaitingIndexChange{fields[0] == kAdd ? WaitingIndexChange::Kind::Add : WaitingIndexChange::Kind::Remove,
                            fields[1], fields[2], version};
}

}  // namespace

void LeaveWaitingIndexChange(const QString& hostDir, const WaitingIndexChange& change) {
  static std::atomic<unsigned> made{0};
  // The time first, so the names sort in the order the changes were left.
  const qint64 now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const QString name = QLatin1String(kChangeFilePrefix.data(), qsizetype(kChangeFilePrefix.size())) +
                       QStringLiteral("%1-%2-%3").arg(now, 20, 10, QLatin1Char('0')).arg(::getpid()).arg(made++);
  WriteTextLines(hostDir + QLatin1Char('/') + name, {ChangeLine(change)});
  AtomicWriteFile(MarkerPath(hostDir), {});
}

WaitingIndexChanges::WaitingIndexChanges(const QString& hostDir) : hostDir_(hostDir) {
  if (!DeleteFile(MarkerPath(hostDir_))) return;
  ScanDirectory(hostDir_, [&](std::string_view entry, EntryKind kind) {
    // A folder of that name is left alone; anything else goes once looked
    // at, what holds no change too.
    if (kind != EntryKind::Folder && IsChangeFile(entry)) {
      files_.append(hostDir_ + QLatin1Char('/') + QLatin1String(entry.data(), qsizetype(entry.size())));
    }
    return true;
  });
  files_.sort();
  QStringList unread;
  for (const QString& file : std::as_const(files_)) {
    // Read as any file is read: only a plain file opens (a link to one
    // followed), never a pipe or a device.
    QByteArray bytes;
    try {
      BinaryFile opened(file, BinaryFile::Mode::Read);
      if (opened.SizeAtOpen() > kMostChangeFileBytes) continue;
      bytes.resize(kMostChangeFileBytes + 1);
      bytes.resize(opened.ReadUpTo(bytes.data(), bytes.size()));
    } catch (const InOutError&) {
      if (FileExists(file)) unread.append(file);  // left as it is (another user's, unreadable to this one)
      continue;
    }
    for (const QString& line : SplitTextLines(bytes, EmptyLines::Skip)) {
      if (const std::optional<WaitingIndexChange> change = ParseChangeLine(line)) changes_.append(*change);
    }
  }
  for (const QString& file : unread) files_.removeOne(file);
}

WaitingIndexChanges::~WaitingIndexChanges() {
  if (taken_ || files_.isEmpty()) return;
  // The index was not written: the changes wait for the next write again.
  try {
    AtomicWriteFile(MarkerPath(hostDir_), {});
  } catch (const InOutError&) {
    // Their files stay; a change left later makes the marker again.
  }
}

void WaitingIndexChanges::Taken() {
  // No folder among them (the listing left those out): one call each.
  for (const QString& file : std::as_const(files_)) ::unlink(QFile::encodeName(file).constData());
  taken_ = true;
}

}  // namespace vantrel
