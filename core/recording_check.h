#pragma once
// Whether a recording file is still the recording a window shows. The
// programs that share a work folder store recordings anew under existing
// names (a new file renamed over the old one) and delete them at any time, so
// what a command prints, stores or deletes is taken only from a file found
// to be the one the window shows, in the same open that reads it:
//
//   - a window that read the recording (the viewers, the protocol window, the
//     editors, and every command after its load) remembers the file's version
//     in state.loadedRecording; this program's own writes move it on
//     (core/record_update.h). The file is the recording while it is at that
//     version (IsLoadedVersion).
//   - a row of the main window's grid shows an index line, and no file was
//     read when the grid was filled. Its file is the recording the row shows
//     while the line the index would make of the file now shows what the row
//     shows (RowShowsRecording): the patient fields and the date, the cells
//     of the grid. A file this program itself loaded or wrote last, unchanged
//     since, is the recording too, whatever the row says (its own edits of
//     the patient fields reach the index only with the next reindex).
//
// A file that fails the check is left as it is and nothing is done with it;
// RecordingReplaced says so.

#include <utility>

#include <QString>

#include "platform/errors.h"
#include "platform/files.h"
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
// wrote it (state.loadedRecording). Never before a first load.
bool IsLoadedVersion(const AppState& state, const FileVersion& version);

// Throws RecordingReplaced, naming `hostPath`, unless the file `file` is open
// on is the loaded recording unchanged (IsLoadedVersion of its version at
// open). Nothing before the first load: no window has read a recording yet.
void CheckIsLoadedRecording(const AppState& state, const BinaryFile& file, const QString& hostPath);

// Throws RecordingReplaced when the loaded recording's file is no longer at
// the version this program read or wrote last, or is gone; nothing when no
// recording was loaded. For a command about to print or store what was read
// a while ago (after a window in between).
void CheckLoadedRecordingUnchanged(const AppState& state);

// Whether index line `lineNow`, made from a row's file (IndexLineOfOpenFile,
// with the row's folder and file-name texts), shows what `rowLine` shows:
// the patient fields and the date, each trimmed. Or else the file is at the
// loaded recording's version (IsLoadedVersion).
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
