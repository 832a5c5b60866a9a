#pragma once
// The two readers of recording files: the main window's loader (the selected
// grid row, or a recording named on the command line) and the paging reader
// that loads record RecordIndex of CurrentEcgFile.
//
// Both read the record with one block read into memory and take it apart
// there; the state changes only once the whole record has been read, so a
// file that cannot be read (missing, cut short inside a record) leaves the
// previous recording loaded, whole, under its own name. Read errors are the
// platform's InOutError, for the event barrier to show.

#include <functional>

#include <QString>

#include "core/app_state.h"

namespace vantrel {

// The messages of the readers (the same in every language).
inline constexpr char kNoEcgFoundMessage[] = "No ecg found";
inline constexpr char kOldEcgFormatMessage[] = "File has older or wrong ECG format";
// String-table number of the loader's size message (1000 × Taal + 245).
inline constexpr int kOldEcgFormatText = 245;

// What each reader does with lead III where II + 4096 − I would be negative.
enum class LeadIIIFallback {
  PreviousSample,  // the main window's loader: the previous sample's value
                   // (samples 0 and 1 unchanged), then III[0] := III[1]
  KeepSample,      // the paging reader: the sample keeps its value
};

// Derives III, aVR, aVL and aVF for samples 0..3000 from I and II, each result
// taken to 16 bits: III = II + 4096 − I, aVR = ((4096 − I) + (4096 − II)) shr 1
// (no test), aVL = (2 × I + 4096 − II) shr 1, aVF = (2 × II + 4096 − I) div 2;
// III, aVL and aVF only where the difference is not negative, otherwise aVL
// and aVF keep their value and III follows `fallback`.
void DeriveLeads(LeadBufferSet& leads, LeadIIIFallback fallback);

// The main window's loader without its window. Chooses the file: a pending
// ".ecg" argument (argument 1 contains ".ecg", EcgArgumentDone is 0; its
// directory is the argument's path, or WorkDir when it has none), else index
// line gridRow − 1 of EcgIndexList (gridRow at least 1; fields 5 and 6 give
// directory and file name, IndexFields keeps the split line). Loads record
// RecordIndex (record 0, and RecordIndex set to 0, when the file does not hold
// that record, and always for the 62668-byte multilingual file) into
// LeadBuffers and EcgHeader with the derived leads, the language sets,
// PageCount, PWavePresent, CurrentRefPoints and HeartRate; CurrentEcgFile
// becomes the file's name and currentDir its directory. Whether or not a file
// was loaded, the language set of Taal (1, 3 or 4) is then copied into the
// current text fields.
//
// Returns true when the recording was loaded. False when there was nothing
// to load: the index is empty ("No ecg found" is shown) or the file is below
// 50000 bytes (text 245 of the language is shown); the previous recording
// then stays loaded as it was. A missing directory or file, or a file that
// ends inside the record, throws InOutError and changes nothing else. When
// the file came from the ".ecg" argument and was not loaded (refused or an
// error), EcgArgumentDone becomes 1, so the next load takes the grid row.
// Folders of WorkDir and of index lines are taken through FolderHostPath.
//
// Every load of a file sets state.loadedRecording to the file as read: its
// version, size and the record's bytes (core/recording_check.h). With
// RowCheck::ShownRecording (the main window's commands) a file chosen from
// the index is loaded only while it still holds the recording its row shows
// (RowShowsRecording, from the same open as the record); otherwise
// RowRecordingChanged says so and nothing changes. The population statistics walk the rows without it: they
// measure the files as they are.
enum class RowCheck { None, ShownRecording };
bool LoadSelectedRecording(AppState& state, int gridRow, RowCheck check = RowCheck::None);

// The same load of the recording file at `hostPath`, whatever the grid
// selects: a window that works on one recording of its own (the multi-window
// view) loads it as the main window's commands load theirs. A missing folder
// throws InOutError.
bool LoadRecordingFile(AppState& state, const QString& hostPath);

// LoadRecordingFile for a command of a window that shows the recording at
// `hostPath` (the viewers, the multi-window view): loaded only while the file
// holds the recording this program read or wrote last
// (CheckIsLoadedRecording, from the same open as the record); otherwise
// RecordingReplaced says so and nothing changes.
bool LoadShownRecordingFile(AppState& state, const QString& hostPath);

// Whether the main window enables its averaged and condensed commands
// (Average1..4, PDFCondens1..4) after a load: the file holds two records or
// more.
bool LongRecordingCommandsEnabled(const AppState& state);

// Loads record RecordIndex of CurrentEcgFile (current directory) into
// LeadBuffers and EcgHeader with the derived leads, CurrentRefPoints and
// HeartRate. Returns whether the file holds that record whole; when it does
// not, record 0 is loaded and the result is false. A file below 50000 bytes
// shows "File has older or wrong ECG format" and returns false with nothing
// changed; a missing file or one that ends inside record 0 throws InOutError
// and changes nothing. Never changes RecordIndex, PageCount, PWavePresent or
// the language sets.
//
// A read for showing (the viewers' paging and repaints, which show the file
// as it is) makes the record shown the loaded recording's record while the
// file still holds that recording (FollowShownRecord), so that every later
// command acts on the record on screen as read, or refuses. A read for a command that
// prints or stores what it reads (the long-recording pages, the layout
// chooser's prints) takes the record only from a file that holds the
// recording this program read or wrote last (CheckIsLoadedRecording, from
// the same open); otherwise RecordingReplaced says so and nothing changes.
enum class RecordRead { ToShow, ToAct };
bool LoadEcgRecord(AppState& state, RecordRead read = RecordRead::ToShow);
// The same from the recording file at `hostPath`, whatever the current
// directory is.
bool LoadEcgRecordFrom(AppState& state, const QString& hostPath, RecordRead read = RecordRead::ToShow);

// Runs `work`, then makes the file that was loaded before it the loaded file
// again (the current directory and CurrentEcgFile), also when `work` throws.
// For work that makes another folder current (the report writers make the
// work folder current) while a window goes on reading the recording by its
// name.
void KeepingLoadedFile(AppState& state, const std::function<void()>& work);

// The number of 2.5-second pages of a recording file of `fileSize` bytes:
// four per whole record.
int PageCountOfSize(qint64 fileSize);

}  // namespace vantrel
