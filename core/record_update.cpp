#include "core/record_update.h"

#include "core/ecg_record_format.h"

namespace vantrel {

bool OpenLoadedRecordForUpdate(BinaryFile& file, const QString& hostPath, int recordIndex, qint64 bytesNeeded) {
  file.Open(hostPath, BinaryFile::Mode::ReadWrite);
  if (recordIndex >= 0 && file.Size() >= RecordOffset(recordIndex) + bytesNeeded) return true;
  file.Close();
  return false;
}

}  // namespace vantrel
