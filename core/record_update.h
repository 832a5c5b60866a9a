#pragma once
// Writing into a loaded recording in place (the protocol confirmation's texts
// and heart rate, the comparator's edits, the reference points): the file is
// opened for update and written into only while it holds the recording this
// program read or wrote last (core/recording_check.h) and still holds the
// record the state was loaded from, so another program's recording stored
// anew under the name is never written into, and a file cut since then is
// never written past its end. What another program stored into the
// recording since it was read here (another workstation's conclusion,
// doctor, points) is never overwritten without a word: a write keeps every
// part the other program changed and this write does not, and where both
// changed a part the user decides (core/record_edits.h). Each write moves
// the remembered recording on: this program's own writes never make a later
// command refuse the file. A write that changes what the recording's index
// line shows (its patient fields or date) gives it its line from the file
// in the same step, so the list shows the recording as it is stored.

#include <memory>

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

// The loaded recording's record as a window takes its entries from it, for
// that window's writes (WriteLoadedRecord's `readAs`) however often the
// record is read again for showing meanwhile. It takes in what this
// program's own writes into the record change (never what they carry
// through as the file held it): only what other programs store since stays
// apart.
std::shared_ptr<AppState::LoadedRecording> KeepRecordReadAs(AppState& state);

// What a write does with a part of the record that another program stored
// since it was read here, where the write would change that part too.
enum class OthersStored {
  Ask,   // the user decides, in a question: a window's entries
  Keep,  // the other program's stays: what this program found by itself
};

// Writes `bytes` at `offset` of the file opened by OpenLoadedRecordForUpdate
// and makes the file as written (also when the write fails part way) the
// loaded recording and this program's own write (NoteOwnWrite).
//
// `readAs` is the record as the writer's entries were taken from it (a
// window that keeps its entries while the record is read again for showing
// passes its own, KeepRecordReadAs); state.loadedRecording when null. When the file changed
// since then, each part another program stored and this write does not
// change is kept as stored, and a part both changed is, by `rule`, asked
// about ("Another program stored into ... since this window read it: the
// doctor \"DR B\". Store this window's entries over it?": Yes writes this
// write's, No throws Cancelled with nothing written) or kept. Returns true
// when the file held what another program stored since `readAs` (kept, or
// outside this write): the state then no longer shows the record as it is
// stored, and the caller loads it again (LoadRecordingFile).
//
// When the bytes reach the text part of the first record of a recording of
// the work folder and change the line the index makes of it, the work
// folder's index takes the line made from the file (ChangeIndexFile), its
// change left before the write; a failure to write the index is shown, the
// line then waits for the index's next write.
// Throws InOutError when the write fails, or when the change cannot be left
// nor the folder's lock had (nothing is then written).
bool WriteLoadedRecord(AppState& state, BinaryFile& file, qint64 offset, const QByteArray& bytes,
                       const AppState::LoadedRecording* readAs = nullptr, OthersStored rule = OthersStored::Ask);

}  // namespace vantrel
