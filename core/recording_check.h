#pragma once
// Whether a recording file still holds the recording a window shows. The
// programs that share a work folder store recordings anew under existing
// names (a new file renamed over the old one) and delete them at any time, so
// what a command prints, stores or deletes is taken only from a file found
// to hold the recording the window shows, in the same open that reads it.
// A file holds another recording when it holds another patient, another
// recording moment or other samples (HoldsSameRecording); a change of its
// status alone (access times put back by a backup, a mode changed, the same
// bytes copied back as a new file), a letter case or a blank is none:
//
//   - a window that read the recording (the viewers, the protocol window, the
//     editors, and every command after its load) remembers the file as it
//     read it in state.loadedRecording; this program's own writes move it on
//     (core/record_update.h). A file at that version, or at the version
//     this program's own last write into it left (state.ownRecordingWrites),
//     is the recording without a read; any other is read and compared.
//   - a row of the main window's grid shows an index line, and no file was
//     read when the grid was filled. Its file is the recording the row shows
//     while the line the index would make of the file now shows what the row
//     shows (RowShowsRecording): the patient fields and the date, the cells
//     of the grid, but for letter case and blanks; or while the file is at
//     the version this program's own last write into it left.
//
// A file that fails the check is left as it is and nothing is done with it;
// RecordingReplaced says so.

#include <utility>

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "platform/binary_file.h"
#include "platform/errors.h"
#include "core/app_state.h"

namespace vantrel {

// The file is no longer the recording the window shows: another program
// stored a recording anew under its name, wrote into it or removed it.
class RecordingReplaced : public InOutError {
 public:
  using InOutError::InOutError;
};

// A grid row's file holds another recording than the row shows: `lineNow` is
// the line the file gives now (with the row's folder and file-name texts).
class RowRecordingChanged : public RecordingReplaced {
 public:
  RowRecordingChanged(const QString& message, QString rowLine, QString lineNow)
      : RecordingReplaced(message), rowLine_(std::move(rowLine)), lineNow_(std::move(lineNow)) {}
  const QString& RowLine() const { return rowLine_; }
  const QString& LineNow() const { return lineNow_; }

 private:
  QString rowLine_;
  QString lineNow_;
};

// Whether `version` is the loaded recording's as this program last read or
// wrote it, or the version this program's own last write into that file
// left (IsOwnWrite). Never before a first load or write.
bool IsLoadedVersion(const AppState& state, const FileVersion& version);

// This program wrote into the file, leaving it at `version`: remembered in
// state.ownRecordingWrites in place of the file's earlier one.
void NoteOwnWrite(AppState& state, const FileVersion& version);
// Whether the file is at the version this program's own last write into it
// left.
bool IsOwnWrite(const AppState& state, const FileVersion& version);

// Whether two texts read the same to a person: the same characters but for
// letter case and blanks (characters up to 32, as the trim rule counts
// them), wherever they stand.
bool SameShownText(QStringView a, QStringView b);

// Whether two patient fields name the same patient: SameShownText, where a
// field holding only "-" is blank (a confirmation writes "-" into every
// patient field left blank).
bool SamePatientText(QStringView a, QStringView b);

// Whether two reads of a record, each from the record's first byte (at
// least a short record's bytes), hold one recording: the same patient (the
// four patient fields, each compared as SamePatientText) and recording
// moment (header line 10, as SameShownText), and the same samples of every
// channel. The conclusion
// lines, the reference points and the exercise values at the auxiliary
// channel's end are no part of it: they are what the programs edit in a
// recording.
bool HoldsSameRecording(QByteArrayView was, QByteArrayView now);

// Throws RecordingReplaced, naming `hostPath`, unless the file `file` is open
// on holds the loaded recording: at its version (IsLoadedVersion, no read)
// or, read through this same open, the same recording
// (HoldsSameRecording, and the same size). Nothing before the first load: no
// window has read a recording yet.
void CheckIsLoadedRecording(const AppState& state, BinaryFile& file, const QString& hostPath);

// Whether `read` (the loaded recording, or a window's reading of a record)
// is a reading of the file at `hostPath`.
bool IsReadingOf(const AppState::LoadedRecording& read, const QString& hostPath);

// A record of the loaded recording's file (`hostPath`, open in `file`) was
// read to be shown: `bytes` from the record's first byte at `recordOffset`.
// While the file still holds the loaded recording (the rule of
// CheckIsLoadedRecording, through this same open), the record shown becomes
// the one later commands check, as read here: a command then prints or
// stores the record on screen only while the file still holds it. A file
// that holds another recording now leaves the loaded recording as it was,
// so the next command refuses it. Nothing for another file.
void FollowShownRecord(AppState& state, BinaryFile& file, const QString& hostPath, qint64 recordOffset,
                       const QByteArray& bytes);

// Throws RecordingReplaced when the loaded recording's file no longer holds
// it (CheckIsLoadedRecording), or is gone; nothing when no recording was
// loaded. For a command about to print or store what was read a while ago
// (after a window in between).
void CheckLoadedRecordingUnchanged(const AppState& state);

// Whether index line `lineNow`, made from a row's file (IndexLineOfOpenFile,
// with the row's folder and file-name texts), shows what `rowLine` shows:
// the patient fields (SamePatientText) and the date (SameShownText). Or else the file
// is at the version this program's own last write into it left
// (IsOwnWrite): its own edits of the patient fields never refuse a row
// whose line has not taken them in yet.
bool RowShowsRecording(const AppState& state, const QString& rowLine, const QString& lineNow,
                       const FileVersion& version);

// The message of a row whose file holds another recording; `outcome` says
// what was (not) done ("nothing was done", "not deleted").
QString RowRecordingChangedMessage(const QString& hostPath, const QString& rowLine, const QString& lineNow,
                                   const QString& outcome);

// The recording file a grid row's index line names, looked at now through
// one open: where it is, its version and the line the index makes of it now
// (the row's folder and file-name texts kept). Throws InOutError when the
// line may not name a recording (ResolveIndexedRecording) or the file cannot
// be opened or read.
struct RowRecordingNow {
  QString hostPath;
  FileVersion version;
  QString line;
};
RowRecordingNow ReadRowRecording(const AppState& state, const QString& rowLine);

}  // namespace vantrel
