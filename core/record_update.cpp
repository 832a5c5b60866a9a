#include "core/record_update.h"

#include <algorithm>
#include <optional>

#include <QFileInfo>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "core/ecg_record_format.h"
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

// The loaded recording as this program's write into `file` left it.
void MoveLoadedRecordingOn(AppState& state, const BinaryFile& file, qint64 offset, const QByteArray& bytes) {
  AppState::LoadedRecording& loaded = state.loadedRecording;
  const FileVersion version = file.VersionNow();
  loaded.version = version;
  loaded.size = version.size;
  const qint64 from = std::max(offset, loaded.recordOffset);
  const qint64 to = std::min(offset + bytes.size(), loaded.recordOffset + loaded.record.size());
  if (from < to) {
    std::copy_n(bytes.constData() + (from - offset), to - from, loaded.record.data() + (from - loaded.recordOffset));
  }
  NoteOwnWrite(state, version);
}

}  // namespace

void WriteLoadedRecord(AppState& state, BinaryFile& file, qint64 offset, const QByteArray& bytes) {
  std::optional<InPlaceIndexChange> index;
  if (ReachesIndexedText(offset, bytes.size(), file.SizeAtOpen())) index.emplace(state, file);
  try {
    file.WriteAt(offset, bytes.constData(), bytes.size());
  } catch (...) {
    // Part of it may have reached the file: still this program's own write.
    // Its index change waits for the index's next write.
    try {
      MoveLoadedRecordingOn(state, file, offset, bytes);
    } catch (...) {
    }
    throw;
  }
  MoveLoadedRecordingOn(state, file, offset, bytes);
  if (index) index->Written(state, file);
}

}  // namespace vantrel
