#include "core/record_update.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QDir>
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

bool SameFilePath(const QString& a, const QString& b) { return QDir::cleanPath(a) == QDir::cleanPath(b); }

// `bytes` written at `offset` into a remembered record, where they reach it.
void CopyWritten(AppState::LoadedRecording& record, qint64 offset, const QByteArray& bytes) {
  const qint64 from = std::max(offset, record.recordOffset);
  const qint64 to = std::min(offset + bytes.size(), record.recordOffset + record.record.size());
  if (from < to) {
    std::copy_n(bytes.constData() + (from - offset), to - from, record.record.data() + (from - record.recordOffset));
  }
}

// The loaded recording, and the records windows keep their entries' reading
// of, as this program's write into `file` left them. `held`: the record as
// the file held it just before the write (from its first byte at
// recordOffset), when it was read; otherwise what was loaded. A kept record
// that was the file as it stood before the write is the file as it stands
// after it; one that was not (another program stored since) takes this
// write's bytes and stays apart.
void MoveLoadedRecordingOn(AppState& state, const BinaryFile& file, qint64 offset, const QByteArray& bytes,
                           const std::optional<std::pair<qint64, QByteArray>>& held) {
  AppState::LoadedRecording& loaded = state.loadedRecording;
  if (held) {
    loaded.recordOffset = held->first;
    loaded.record = held->second;
  }
  const FileVersion before = file.VersionAtOpen();
  const FileVersion version = file.VersionNow();
  loaded.version = version;
  loaded.size = version.size;
  CopyWritten(loaded, offset, bytes);
  std::erase_if(state.recordsReadAs, [](const auto& kept) { return kept.expired(); });
  for (const auto& kept : state.recordsReadAs) {
    const std::shared_ptr<AppState::LoadedRecording> read = kept.lock();
    if (!SameFilePath(read->hostPath, file.FileName())) continue;
    CopyWritten(*read, offset, bytes);
    if (read->version == before) {
      read->version = version;
      read->size = version.size;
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
  // The record as the file holds it now, when another program may have
  // stored into it since it was read.
  std::optional<std::pair<qint64, QByteArray>> held;
  // Before a first load nothing was read here that another program could
  // have stored over (as the check of core/recording_check.h says).
  const bool readHere = !state.loadedRecording.hostPath.isEmpty();
  if (readHere && !(SameFilePath(read.hostPath, file.FileName()) && read.version == file.VersionAtOpen())) {
    const qint64 recordStart = offset / kEcgRecordSize * kEcgRecordSize;
    const bool readThisRecord = SameFilePath(read.hostPath, file.FileName()) && read.recordOffset == recordStart;
    const QByteArrayView readRecord = readThisRecord ? QByteArrayView(read.record) : QByteArrayView();
    QByteArray now(std::max<qint64>(readRecord.size(), offset + bytes.size() - recordStart), Qt::Uninitialized);
    file.Seek(recordStart);
    now.truncate(file.ReadUpTo(now.data(), now.size()));
    const bool multilingual = file.SizeAtOpen() == kMultilingualFileSize;
    MergedRecordWrite merged =
        MergeRecordWrite(readRecord, now, offset - recordStart, bytes, multilingual, rule == OthersStored::Keep);
    if (!merged.conflicts.isEmpty() && rule == OthersStored::Ask &&
        Dialogs().MessageDlg(OthersStoredQuestion(file.FileName(), merged.conflicts), MsgKind::Confirmation,
                             mbYesNo) != mrYes) {
      throw Cancelled();
    }
    toWrite = merged.bytes;
    othersStored = readRecord.isEmpty() || now != readRecord.first(std::min(now.size(), readRecord.size()));
    held.emplace(recordStart, now);
  }

  std::optional<InPlaceIndexChange> index;
  if (ReachesIndexedText(offset, toWrite.size(), file.SizeAtOpen())) index.emplace(state, file);
  try {
    file.WriteAt(offset, toWrite.constData(), toWrite.size());
  } catch (...) {
    // Part of it may have reached the file: still this program's own write.
    // Its index change waits for the index's next write.
    try {
      MoveLoadedRecordingOn(state, file, offset, toWrite, held);
    } catch (...) {
    }
    throw;
  }
  MoveLoadedRecordingOn(state, file, offset, toWrite, held);
  if (index) index->Written(state, file);
  return othersStored;
}

}  // namespace vantrel
