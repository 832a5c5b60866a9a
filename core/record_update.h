#pragma once
// Writing into a loaded recording in place (the protocol confirmation's texts
// and heart rate, the comparator's edits, the reference points): the file is
// opened for update and written into only while it holds the recording this
// program read or wrote last (core/recording_check.h) and still holds the
// record the state was loaded from, so another program's recording stored
// anew under the name is never written into, and a file cut since then is
// never written past its end. Each write moves the remembered recording on:
// this program's own writes never make a later command refuse the file. A
// write that changes what the recording's index line shows (its patient
// fields or date) gives it its line from the file in the same step, so the
// list shows the recording as it is stored.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/binary_file.h"
#include "core/app_state.h"

namespace vantrel {

// Opens `hostPath` read-write into `file` for record `recordIndex`. False,
// with the file closed, when recordIndex is negative or the file ends before
// `bytesNeeded` bytes into that record. Throws RecordingReplaced when the
// file no longer holds the loaded recording as this program read or wrote it
// last (CheckIsLoadedRecording), InOutError when it cannot be opened.
bool OpenLoadedRecordForUpdate(const AppState& state, BinaryFile& file, const QString& hostPath, int recordIndex,
                               qint64 bytesNeeded);

// Writes `bytes` at `offset` of the file opened by OpenLoadedRecordForUpdate
// and makes the file as written (also when the write fails part way) the
// loaded recording and this program's own write (NoteOwnWrite). When the
// bytes reach the text part of the first record of a recording of the work
// folder and change the line the index makes of it, the work folder's index
// takes the line made from the file (ChangeIndexFile), its change left
// before the write; a failure to write the index is shown, the line then
// waits for the index's next write.
// Throws InOutError when the write fails, or when the change cannot be left
// nor the folder's lock had (nothing is then written).
void WriteLoadedRecord(AppState& state, BinaryFile& file, qint64 offset, const QByteArray& bytes);

}  // namespace vantrel
