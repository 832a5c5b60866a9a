#pragma once
// Writing into a loaded recording in place (the protocol confirmation's texts
// and heart rate, the comparator's edits, the reference points): the file is
// opened for update and written into only while it still holds the record
// the state was loaded from, so a file replaced or cut since then is never
// written past its end.

#include <QString>
#include <QtGlobal>

#include "platform/files.h"

namespace vantrel {

// Opens `hostPath` read-write into `file` for record `recordIndex`. False,
// with the file closed, when recordIndex is negative or the file ends before
// `bytesNeeded` bytes into that record. Throws InOutError when the file
// cannot be opened.
bool OpenLoadedRecordForUpdate(BinaryFile& file, const QString& hostPath, int recordIndex, qint64 bytesNeeded);

}  // namespace vantrel
