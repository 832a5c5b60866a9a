#pragma once
// Writing into a loaded recording in place (the protocol confirmation's texts
// and heart rate, the comparator's edits, the reference points): the file is
// opened for update and written into only while it is the very file this
// program read or wrote last, unchanged (core/recording_check.h), and still
// holds the record the state was loaded from, so another program's
// recording stored anew under the name is never written into, and a file
// cut since then is never written past its end. Each write moves the
// remembered version on: this program's own writes never make its next
// command refuse the file.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/files.h"
#include "core/app_state.h"

namespace vantrel {

// Opens `hostPath` read-write into `file` for record `recordIndex`. False,
// with the file closed, when recordIndex is negative or the file ends before
// `bytesNeeded` bytes into that record. Throws RecordingReplaced when the
// file is not the loaded recording as this program read or wrote it last
// (IsLoadedVersion), InOutError when it cannot be opened.
bool OpenLoadedRecordForUpdate(const AppState& state, BinaryFile& file, const QString& hostPath, int recordIndex,
                               qint64 bytesNeeded);

// Writes `bytes` at `offset` of the file opened by OpenLoadedRecordForUpdate
// and makes the file as written (also when the write fails part way) the
// loaded recording's version.
void WriteLoadedRecord(AppState& state, BinaryFile& file, qint64 offset, const QByteArray& bytes);

}  // namespace vantrel
