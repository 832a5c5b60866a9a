#pragma once
// The extract command without its window: the record on screen written as a
// recording of its own (one record) in the work directory, with the patient
// fields the user typed, and added to the index. TExtractForm calls these;
// tests call them directly.
//
// The recording being viewed is never written: the new file gets a name of
// its own in the work directory, and the state keeps showing the viewed
// recording (its header and the current directory are as they were).

#include <QDateTime>
#include <QString>

#include "core/app_state.h"
#include "core/ecg_record_format.h"

namespace vantrel {

// The extract window's edit boxes.
struct ExtractEntries {
  QString fileName;   // Edit5
  QString name;       // Edit1
  QString firstName;  // Edit2
  QString birthDate;  // Edit3
  QString number;     // Edit4
};

// What the viewer fills in: the patient fields of EcgHeader without their
// blanks, and the date and time `now` as a file name (RecordingFileName).
ExtractEntries ExtractProposal(const EcgHeaderData& header, const QDateTime& now);

// The file name the extract writes: the typed text trimmed, with ".ecg"
// appended when it does not end so (any case). Empty when that is no plain
// recording name for an index line (a folder, a drive, "*" or a control
// character in it, a leading dot, or nothing typed).
QString ExtractFileName(const QString& typed);

// One channel of the record re-based: m is the smallest of samples 80 to
// 2900, starting from `start`; every sample of at least m becomes
// sample - m + 60 (16 bits), samples below m stay. Samples 0 to 2999.
ChannelSamples RebasedChannel(const LeadSamples& lead, uint16_t start);

// The record the extract writes: the nine stored channels of LeadBuffers
// re-based (starting minimum 65335 for I and II, 60000 for the others), all
// seven reference points 1 (unset), the patient fields typed (trimmed), header
// lines 1 to 9 as EcgHeader holds them, line 10 the time `now`, line 11
// CurrentUser and a blank.
EcgRecordData ExtractedRecord(const AppState& state, const ExtractEntries& entries, const QDateTime& now);

enum class ExtractResult {
  Written,   // the file was written whole and indexed
  Declined,  // a file of that name exists and the user kept it
  Refused,   // no plain file name, or the recording being viewed (said so)
};

// OK of the extract window. Writes ExtractedRecord into WorkDir under
// ExtractFileName(entries.fileName) through a temporary file (whole or not at
// all); an existing file of that name (any case) is replaced only after the
// user says Yes to text 240. Then the index line is added (replacing a line
// of the same file), and MIJNPAT saved. A name that is no plain file name, or
// that is the recording being viewed, is refused with a message and nothing
// is written. When another program keeps the index locked, the line waits
// for the index's next write: the message says so and the extract is
// written. When the recording on screen is no longer the file the viewer
// read (another program stored a recording anew under its name or wrote into
// it since: CheckLoadedRecordingUnchanged) nothing is written and
// RecordingReplaced says so. Throws InOutError when the work directory is
// missing or the file or the index cannot be written (an earlier file of that
// name then stays as it was).
ExtractResult ExtractRecording(AppState& state, const ExtractEntries& entries, const QDateTime& now);

}  // namespace vantrel
