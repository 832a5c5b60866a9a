#include "core/pending_index_lines.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>

#include "platform/directory_scan.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/folder_entry.h"
#include "core/recording_index.h"

namespace vantrel {
namespace {

constexpr std::string_view kLineFilePrefix = ".MIJNPAT.pending-";

QString MarkerPath(const QString& hostDir) { return hostDir + QStringLiteral("/.MIJNPAT.pending"); }

// A line's own file: the prefix, then the time, process and number. Not the
// temporary file a whole-file write makes for it (".<name>.vantrel-tmp...").
bool IsLineFile(std::string_view name) {
  if (!name.starts_with(kLineFilePrefix) || name.size() == kLineFilePrefix.size()) return false;
  return std::all_of(name.begin() + kLineFilePrefix.size(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace

void LeavePendingIndexLine(const QString& hostDir, const QString& line) {
  static std::atomic<unsigned> made{0};
  // The time first, so the names sort in the order the lines were left.
  const qint64 now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const QString name = QLatin1String(kLineFilePrefix.data(), qsizetype(kLineFilePrefix.size())) +
                       QStringLiteral("%1-%2-%3").arg(now, 20, 10, QLatin1Char('0')).arg(::getpid()).arg(made++);
  WriteTextLines(hostDir + QLatin1Char('/') + name, {line});
  AtomicWriteFile(MarkerPath(hostDir), {});
}

PendingIndexLines::PendingIndexLines(const QString& hostDir) : hostDir_(hostDir) {
  if (!DeleteFile(MarkerPath(hostDir_))) return;
  ScanDirectory(hostDir_, [&](std::string_view entry, EntryKind kind) {
    if ((kind == EntryKind::File || kind == EntryKind::Unknown) && IsLineFile(entry)) {
      files_.append(hostDir_ + QLatin1Char('/') + QLatin1String(entry.data(), qsizetype(entry.size())));
    }
    return true;
  });
  files_.sort();
  QStringList unread;
  for (const QString& file : std::as_const(files_)) {
    try {
      for (const QString& line : ReadTextLines(file, EmptyLines::Skip)) {
        if (FileExists(FolderEntryPath(hostDir_, SplitIndexLine(line)[5]))) lines_.append(line);
      }
    } catch (const InOutError&) {
      unread.append(file);  // left as it is
    }
  }
  for (const QString& file : unread) files_.removeOne(file);
}

PendingIndexLines::~PendingIndexLines() {
  if (taken_ || files_.isEmpty()) return;
  // The index was not written: the lines wait for the next write again.
  try {
    AtomicWriteFile(MarkerPath(hostDir_), {});
  } catch (const InOutError&) {
    // Their files stay; a line left later makes the marker again.
  }
}

void PendingIndexLines::Taken() {
  for (const QString& file : std::as_const(files_)) DeleteFile(file);
  taken_ = true;
}

}  // namespace vantrel
