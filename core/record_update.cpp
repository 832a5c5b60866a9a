#include "core/record_update.h"

#include "core/ecg_record_format.h"
#include "core/recording_check.h"

namespace vantrel {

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

void WriteLoadedRecord(AppState& state, BinaryFile& file, qint64 offset, const QByteArray& bytes) {
  try {
    file.WriteAt(offset, bytes.constData(), bytes.size());
  } catch (...) {
    // Part of it may have reached the file: still this program's own write.
    try {
      state.loadedRecording.version = file.VersionNow();
    } catch (...) {
    }
    throw;
  }
  state.loadedRecording.version = file.VersionNow();
}

}  // namespace vantrel
