#include "core/record_update.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QFileInfo>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "core/ecg_record_format.h"
#include "core/record_edits.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// Whether `size` bytes written at `offset` reach the text part a recording's
// index line is made of: the first record's text block, or the four blocks
// of a four-language file.
bool ReachesIndexedText(qint64 offset, qint64 size, qint64 fileSize) {
  const int blocks = fileSize == kMultilingualFileSize ? kMultilingualTextBlockCount : 1;
  return offset < kTextBlockOffset + qint64(blocks) * kTextBlockSize && offset + size > kTextBlockOffset;
}

// The index line of a recording written into in place, taken in the same
// step: its change left before the write (so that this program killed
// meanwhile leaves the index right at its next write) and, when the write
// changed what the line shows, the line made anew from the file as written.
// Only for a recording of the work folder, whose index the list shows (one
// opened from elsewhere keeps its line until that folder is indexed again).
class InPlaceIndexChange {
 public:
  InPlaceIndexChange(const AppState& state, BinaryFile& file) {
    const QFileInfo info(file.FileName());
    hostDir_ = info.absolutePath();
    const Settings& settings = state.settings;
    if (!NameOneFolder(hostDir_, settings.WorkDir)) return;
    change_.emplace(
        LeaveRecordingChange(IndexFolderText(settings, hostDir_), info.fileName(), WaitingIndexChange::Kind::Add));
    before_ = IndexLineOfFileNow(file, settings.Taal, {}, info.fileName());
  }

  void Written(AppState& state, BinaryFile& file) {
    if (!change_) return;
    const QString after = IndexLineOfFileNow(file, state.settings.Taal, {}, change_->Change().fileName);
    if (after == before_) {
      // The line shows what it showed: the index has nothing to take in.
      change_->Taken();
      return;
    }
    try {
      ChangeIndexFile(state, hostDir_, {}, &*change_);
    } catch (const InOutError& e) {
      // Stored: the line follows with the index's next write.
      Dialogs().ShowMessage(e.Message());
    }
  }

 private:
  QString hostDir_;
  std::optional<LeftIndexChange> change_;
  QString before_;
};

}  // namespace

bool OpenLoadedRecordForUpdate(const AppState& state, BinaryFile& file, const QString& hostPath, int recordIndex,
                               qint64 bytesNeeded) {
  file.Open(hostPath, BinaryFile::Mode::ReadWrite);
  try {
    CheckIsLoadedRecording(state, file, hostPath);
  } catch (...) {
    file.Close();
    throw;
  }
  if (recordIndex >= 0 && file.Size() >= RecordOffset(recordIndex) + bytesNeeded) return true;
  file.Close();
  return false;
}

namespace {

// `bytes` written at `offset` into a remembered record, where they reach it.
void CopyWritten(AppState::LoadedRecording& record, qint64 offset, const QByteArray& bytes) {
  const qint64 from = std::max(offset, record.recordOffset);
  const qint64 to = std::min(offset + bytes.size(), record.recordOffset + record.record.size());
  if (from < to) {
    std::copy_n(bytes.constData() + (from - offset), to - from, record.record.data() + (from - record.recordOffset));
  }
}

// What this program's write into `file` leaves of the loaded recording and
// of the records windows keep their entries' reading of. `before`: the
// record the write went into as the file held it just before (from its
// first byte at recordStart); with `heldAnew` (the file had changed since
// the loaded recording was read) it becomes the loaded record. A kept
// reading that was the file as it stood before the write is the file as it
// stands after it; one that was not (another program stored since) takes
// only what this write changed (TakeOwnChanges), never what it carried
// through of the other program's.
void MoveLoadedRecordingOn(AppState& state, const BinaryFile& file, qint64 offset, const QByteArray& bytes,
                           qint64 recordStart, const QByteArray& before, bool heldAnew) {
  AppState::LoadedRecording& loaded = state.loadedRecording;
  if (heldAnew) {
    loaded.recordOffset = recordStart;
    loaded.record = before;
  }
  const FileVersion versionBefore = file.VersionAtOpen();
  const FileVersion version = file.VersionNow();
  loaded.version = version;
  loaded.size = version.size;
  CopyWritten(loaded, offset, bytes);
  const bool multilingual = file.SizeAtOpen() == kMultilingualFileSize;
  std::erase_if(state.recordsReadAs, [](const auto& kept) { return kept.expired(); });
  for (const auto& kept : state.recordsReadAs) {
    const std::shared_ptr<AppState::LoadedRecording> read = kept.lock();
    if (!IsReadingOf(*read, file.FileName())) continue;
    if (read->version == versionBefore) {
      CopyWritten(*read, offset, bytes);
      read->version = version;
      read->size = version.size;
    } else if (read->recordOffset == recordStart) {
      TakeOwnChanges(read->record, before, offset - recordStart, bytes, multilingual);
    }
  }
  NoteOwnWrite(state, version);
}

QString OthersStoredQuestion(const QString& hostPath, const QList<StoredRecordPart>& parts) {
  return QStringLiteral("Another program stored into \"%1\" since this window read it: %2.\n\n"
                        "Store this window's entries over it?\n"
                        "Yes: this window's entries replace what the other program stored. "
                        "No: what the other program stored stays; nothing is stored, and this window keeps "
                        "your entries.")
      .arg(WindowsPathOf(hostPath), StoredPartsText(parts));
}

}  // namespace

std::shared_ptr<AppState::LoadedRecording> KeepRecordReadAs(AppState& state) {
  auto kept = std::make_shared<AppState::LoadedRecording>(state.loadedRecording);
  std::erase_if(state.recordsReadAs, [](const auto& read) { return read.expired(); });
  state.recordsReadAs.push_back(kept);
  return kept;
}

bool WriteLoadedRecord(AppState& state, BinaryFile& file, qint64 offset, const QByteArray& bytes,
                       const AppState::LoadedRecording* readAs, OthersStored rule) {
  const AppState::LoadedRecording& read = readAs && !readAs->hostPath.isEmpty() ? *readAs : state.loadedRecording;
  QByteArray toWrite = bytes;
  bool othersStored = false;
  const qint64 recordStart = offset / kEcgRecordSize * kEcgRecordSize;
  const bool multilingual = file.SizeAtOpen() == kMultilingualFileSize;
  // The whole record as a load reads it (the four-language file up to its
  // untouched part).
  const qint64 wholeRecord = multilingual ? kMultilingualUntouchedOffset : kEcgRecordSize;
  const auto readRecordNow = [&](qint64 atLeast) {
    QByteArray now(std::max(wholeRecord, atLeast), Qt::Uninitialized);
    file.Seek(recordStart);
    now.truncate(file.ReadUpTo(now.data(), now.size()));
    return now;
  };
  const bool readOfFile = IsReadingOf(read, file.FileName());
  const QByteArrayView readRecord =
      readOfFile && read.recordOffset == recordStart ? QByteArrayView(read.record) : QByteArrayView();
  // The record as the file holds it before this write.
  QByteArray before;
  // Before a first load nothing was read here that another program could
  // have stored over (as the check of core/recording_check.h says).
  const bool readHere = !state.loadedRecording.hostPath.isEmpty();
  const bool changedSinceRead = readHere && !(readOfFile && read.version == file.VersionAtOpen());
  if (changedSinceRead) {
    before = readRecordNow(std::max(qint64(readRecord.size()), offset + bytes.size() - recordStart));
    MergedRecordWrite merged =
        MergeRecordWrite(readRecord, before, offset - recordStart, bytes, multilingual, rule == OthersStored::Keep);
    if (!merged.conflicts.isEmpty() && rule == OthersStored::Ask &&
        Dialogs().MessageDlg(OthersStoredQuestion(file.FileName(), merged.conflicts), MsgKind::Confirmation,
                             mbYesNo) != mrYes) {
      throw Cancelled();
    }
    toWrite = merged.bytes;
    const qsizetype common = std::min(before.size(), readRecord.size());
    othersStored = readRecord.isEmpty() || QByteArrayView(before).first(common) != readRecord.first(common);
  } else {
    before = readRecord.size() >= wholeRecord || readRecord.size() >= file.SizeAtOpen() - recordStart
                 ? readRecord.toByteArray()
                 : readRecordNow(offset + bytes.size() - recordStart);
  }

  std::optional<InPlaceIndexChange> index;
  if (ReachesIndexedText(offset, toWrite.size(), file.SizeAtOpen())) index.emplace(state, file);
  try {
    file.WriteAt(offset, toWrite.constData(), toWrite.size());
  } catch (...) {
    // Part of it may have reached the file: still this program's own write.
    // Its index change waits for the index's next write.
    try {
      MoveLoadedRecordingOn(state, file, offset, toWrite, recordStart, before, changedSinceRead);
    } catch (...) {
    }
    throw;
  }
  MoveLoadedRecordingOn(state, file, offset, toWrite, recordStart, before, changedSinceRead);
  if (index) index->Written(state, file);
  return othersStored;
}

}  // namespace vantrel
