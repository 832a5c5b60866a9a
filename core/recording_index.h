#pragma once
// The recording index MIJNPAT: one line per recording file of a data
// directory, seven fields joined by "*": last name, first name, birth date,
// number, directory, file name, date and time.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "core/app_state.h"
#include "core/pending_index_lines.h"
#include "core/recording_paths.h"

namespace vantrel {

inline constexpr const char* kIndexFileName = "MIJNPAT";
inline constexpr int kIndexFieldCount = 7;

// The seven fields of an index line, each trimmed. Missing separators give
// empty fields; the seventh field is whatever remains.
QStringList SplitIndexLine(const QString& line);

// Joins the fields of a recording's text block into its index line. The
// patient fields are cut to 20, 15, 10 and 20 characters and trimmed; a "*"
// inside them becomes a blank so that it cannot shift the later fields. A
// control character (a line break above all) becomes a blank in every field,
// so one recording is always one line.
QString ComposeIndexLine(const EcgTextBlock& text, const QString& dir, const QString& fileName);

// Whether a recording's file name fits an index line: no "*" (it would cut
// the file-name field), no control character, and no blank at either end
// (every reader trims the field: " a.ecg" would name "a.ecg").
bool IndexableFileName(const QString& fileName);

// Sorts index lines the way the grid shows them: whole lines compared
// without regard to case.
void SortIndexList(QStringList& lines);

// The "dd/mm/yyyy hh:mm:ss" text of a date and time, the process-wide format
// (core/date_format.h).
QString DateTimeText(const QDateTime& when);

// Builds the index line of FileName in Dir: reads the text part of record 0
// (or the language block of a four-language file chosen by Taal) into
// EcgHeader and makes Dir the current directory (FolderHostPath: a relative
// Dir is taken from the program's start, not from the current directory). A blank header line 10
// receives the file's last-write time. A file too short for its text part
// is indexed with empty patient fields and its own file date, never with
// what an earlier file left in the header; such a file (under 50000 bytes,
// or ending inside its text part) also shows the size message. Lines 7 to 11
// that a short one-record file lacks read as blank. Throws InOutError when
// Dir is no directory, the name cannot be indexed (IndexableFileName) or the
// file cannot be opened.
QString MakeIndexLine(AppState& state, const QString& dir, const QString& fileName);

// The same line made from the recording `file` is open on (named fileName
// in dir), leaving the state and the current directory alone and showing no
// message; the file is closed afterwards. For telling whether a recording
// file still holds what an index line says of it.
QString IndexLineOfOpenFile(BinaryFile& file, int taal, const QString& dir, const QString& fileName);
// The same, the file left open: for a line made before and after a write
// into the file through that open.
QString IndexLineOfFileNow(BinaryFile& file, int taal, const QString& dir, const QString& fileName);

// The index of every *.ecg file of dir, in file-list order, unsorted; dir
// becomes the current directory. Empty when dir is no directory. A file that
// cannot be opened or read is listed with blank patient fields and its file
// date, and the errors are shown in one message; files whose names cannot be
// indexed (IndexableFileName, or bytes that are not UTF-8) are left out and
// named in one message.
QStringList IndexLinesFromFiles(AppState& state, const QString& dir);

// Reads dir/MIJNPAT (any case; dir a Windows or host path), leaving out
// empty lines. Returns false when there is none; throws InOutError when it
// cannot be read.
bool LoadIndexFile(const QString& dir, QStringList& lines);

// Writes dir/MIJNPAT whole, through a temporary file, so that a crash or a
// sibling program never sees half an index. Throws InOutError when it
// cannot be written (the old file then stays) or dir is empty.
void SaveIndexFile(const QString& dir, const QStringList& lines);

// The folder field of the lines the index of the host folder hostDir gives
// its recordings, as a reindex writes it: the work folder's setting text
// (WorkDir) for the work folder, else the folder's Windows path.
QString IndexFolderText(const Settings& settings, const QString& hostDir);

// "dd_mm_yyyy hh_mm_ss.ecg": the date-and-time text (DateTimeText) with ":"
// and "/" as "_", the name a new recording or an extract is offered.
QString RecordingFileName(const QDateTime& when);

// What ChangeIndexFile throws when another program kept the folder locked and
// the change was left for the index's next write: its message says so.
class IndexChangeWaits : public InOutError {
 public:
  using InOutError::InOutError;
};

// Changes the index of dir (MIJNPAT, any case) as the file holds it now, not
// as this program read it last: the programs that share a folder add and
// remove recordings at any time, and a list read before another program's
// change would drop that change. `change` (when given) gets the file's lines
// (without a file, EcgIndexList, which was then built from the recordings);
// the changes waiting in the folder (core/pending_index_lines.h) and `own`
// (the one this program left before it changed a recording's file) are then
// taken in, each recording's name indexed as a reindex would index it now;
// the result is sorted, saved (SaveIndexFile) and left in EcgIndexList, `own`
// is removed from the folder, and then, with the lock free,
// indexListReplaced is told (the main window's grid rows point into the
// list: it shows the new one at once). The folder is locked from the read to
// the write, so two programs' changes never undo each other. When another
// program keeps the folder locked for seconds (hung or stopped), `own` waits
// for the index's next write, whoever makes it, and IndexChangeWaits says so;
// with none (a change of no recording) InOutError says the index is locked.
// An `own` that could not be left holds the lock already (LeaveRecordingChange)
// and is left once more when the write fails (a delete has made room since).
// Throws InOutError when dir is empty, the index cannot be read or written
// (it then stays as it was, and `own` waits), or the lock cannot be had.
void ChangeIndexFile(AppState& state, const QString& dir, const std::function<void(QStringList&)>& change,
                     LeftIndexChange* own);

// Makes the folder `dir` (a Windows path, e.g. WorkDir) the current directory
// and returns its host path. Throws InOutError (MissingDirectoryMessage) when
// it is no directory; the current directory then stays.
QString EnterRecordingFolder(AppState& state, const QString& dir);

// The lock every change of the index of dir (a Windows or host path) holds,
// on the folder; a reindex deletes empty recordings only under it (earlier
// versions created a recording and wrote its first record under it; ours
// appear whole). Waits for another program a few seconds, then throws
// InOutError.
FolderLock LockRecordingFolder(const QString& dir);

// The change of the recording fileName of the folder dir, left (and held)
// before its file is stored, replaced or deleted, so that this program
// killed or stopped at any moment after leaves the index right at its next
// write; the name is the file's as the folder holds it, when it is there.
// Where the change cannot be left (a full disk), no file may change unless
// its change reaches the index by other means: with IfNotLeft::LockFolder
// the folder's lock is taken now and held until this program's own index
// write (ChangeIndexFile), so the change goes into the index with it; with
// IfNotLeft::Refuse (a recording window, which holds its change for minutes)
// or when another program keeps the lock, InOutError says why and that
// nothing was stored or deleted. Throws InOutError (MissingDirectoryMessage)
// when dir is no directory.
enum class IfNotLeft { LockFolder, Refuse };
LeftIndexChange LeaveRecordingChange(const QString& dir, const QString& fileName, WaitingIndexChange::Kind kind,
                                     IfNotLeft ifNotLeft = IfNotLeft::LockFolder);

// Indexes the recording `left` names, stored or replaced since the change
// was left, in the index of its folder (ChangeIndexFile: its line made from
// the file as it stands, in place of any that names the same file,
// RecordingLineMatch; sorted, saved and left in EcgIndexList). The text part
// of record 0 as the file holds it is left in EcgHeader; the folder becomes
// the current directory. Throws InOutError when the file cannot be indexed
// (the name is no recording's of the folder, or the file cannot be opened),
// and IndexChangeWaits when another program keeps the folder locked (the
// recording then goes in with the index's next write).
void AddRecordingToIndex(AppState& state, LeftIndexChange& left);
// The same for a file stored already: its change is left first.
void AddRecordingToIndex(AppState& state, const QString& dir, const QString& fileName);

// Removes from the index of its folder (ChangeIndexFile) every line that
// names the recording `left` names, deleted since the change was left (a
// file of that exact name there again is indexed as it is instead; another
// spelling of the name in the folder is another recording, whose line
// stays). Throws IndexChangeWaits when another program keeps the folder
// locked (the lines then go with the index's next write).
void RemoveRecordingFromIndex(AppState& state, LeftIndexChange& left);
// The same for the recording `removed` of the index of dir, deleted
// already: its change is left first.
void RemoveRecordingFromIndex(AppState& state, const QString& dir, const RecordingLineMatch& removed);

// Rebuilds the index of the work directory from its recording files: empty
// files are deleted, the rest indexed, sorted and saved as MIJNPAT; the list
// is left in EcgIndexList. The files are read without the lock; the folder
// is then listed again under LockRecordingFolder, and what another program
// stored, replaced or removed meanwhile is indexed as it is then (a file is
// read again only when its version, FileVersion, changed), so no recording
// is lost from the index; the changes left while the lock was held are taken
// in too (ChangeIndexFile); empty files are deleted under the lock only. The size
// messages come once the lock is free. Files whose names cannot be indexed are left out
// (and alone) and named in one message. Throws InOutError when the directory
// or a file cannot be read; MIJNPAT is then left as it was.
void ReindexWorkDir(AppState& state);

}  // namespace vantrel
