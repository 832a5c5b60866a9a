#pragma once
// What the main window does at its creation, at every activation and for
// its recording list, without the window: each step works on the state and
// returns what the window shows (rows, a row to select, messages). The window
// (app/main_window.h) applies the results and opens the other windows.

#include <array>

#include <QString>
#include <QStringList>

#include "core/app_state.h"
#include "core/startup_rules.h"
#include "platform/printers.h"

namespace vantrel {

// A row of the recording grid (kRecordingGridColumns, core/startup_rules.h):
// fields 1 to 4 and 7 of the index line.
using RecordingGridRow = std::array<QString, kRecordingGridColumns>;
RecordingGridRow GridRowOf(const QString& indexLine);

// The recording-grid row (1-based) a click on a statistics row selects: the
// first whose name, first name, birth date and number equal those of `cells`
// (with case; the date and time are not compared, so a patient's first
// recording is chosen); the last row when none does, 0 for an empty list.
int StatisticsPatientRow(const QStringList& indexList, const RecordingGridRow& cells);

// --- creation -------------------------------------------------------------

// The state a fresh main window starts from: flags, the "?" patient, the
// empty lists, the flat-line leads (samples 0 to 3000 of the nine stored
// channels at 400), offsets 0 and the analysis commands enabled.
void ResetStateAtCreation(AppState& state);

// After the first settings load: a DirNR or Userindex outside its range left
// WorkDir or CurrentUser empty, which would put the index and the interface
// files at the root of the drive. Falls back to Dir0 / User1 and returns one
// message per fallback (empty when none was needed).
QStringList ApplyFirstLoadFallbacks(AppState& state);

// The command-line steps of the creation: an ".ecg" argument switches the
// patient-data interface off for the run; "SetPos" and a row preselect that
// row; anything else goes to LoadInterfacePatient. Returns a message for a
// "SetPos" without a usable row number (1 or more) (the argument is then ignored).
QStringList ApplyCommandLine(AppState& state);

// Checks the work directory and creates it with its missing parents. Returns
// the message to show when it still does not exist (then the setup window
// opens), empty when it is there.
QString EnsureWorkDir(AppState& state);
QString WorkDirFailureMessage(const QString& workDir, int taal);

// --- the printer object ---------------------------------------------------

bool AnyPrinterInstalled();
// The printer object's index now (what the settings load remembers).
int CurrentPrinterIndex();
// Puts back the printer the latest settings load found, so that the program
// leaves the printer choice as it was. Never fails: quitting must work even
// when that printer disappeared meanwhile.
void RestoreSavedPrinter(const AppState& state);

// Selects ListedPrinterOrDefault(PrinterIndex, count) on the printer object.
void ApplyPrinterChoice(const AppState& state);
// Selects PrinterIndex once more just before printing; the default printer
// when the printer object refuses it.
void ReapplyPrinterIndex(const AppState& state);

// --- activation -------------------------------------------------------------

// Step 1 of every activation: beat marks, highlight and search start.
void ResetStateAtActivation(AppState& state);

// Fills EcgIndexList from the work directory's MIJNPAT, or from its recording
// files when there is no MIJNPAT (that list is not saved), sorted. Makes the
// work directory current; when it is no directory the list stays empty and
// the current directory unchanged. A relative work directory is taken from
// the program's start (FolderHostPath), at every activation the same.
void InitialiseIndexList(AppState& state);
// Empty while this user may read, write and enter the work directory (or it
// is not there: EnsureWorkDir says so); else what is missing, naming the
// folder, and what to ask for (FolderAccessLack): a folder shared by a
// ward that this user may not use lists nothing, and says why.
QString WorkDirAccessMessage(const AppState& state);

// Removes WorkDir\ident.xml (the interface file of an earlier patient).
void DeleteIdentFile(AppState& state);
bool IdentFileExists(const AppState& state);

// Vantrel16's activation looks the patient up (LoadInterfacePatient, then
// the last-name search) unless argument 1 names a recording, when there are
// two or more arguments or WorkDir\ident.xml exists.
bool ActivationLooksUpPatient(const AppState& state);

// What a "SetPos" row past the last recording of the grid says (the
// selection then stays where it is).
QString SetPosPastGridMessage(int row, int recordings);

// The grid row (1-based) of the recording named by command-line argument 1:
// the first index line whose file name is the argument's file name (without
// regard to case). Row 1 when none is (or there is no argument).
int EcgArgumentRow(const QStringList& indexList, const QStringList& args);

// From grid row `row`, steps down (at most 101 rows) past the recordings of
// the looked-up last name until one shares its first name, birth date or
// number with the lookup values, the last name changes or the list ends.
int StepToLookupRow(const QStringList& indexList, int row, const AppState& state);

// The recording a grid row showed before the list was filled anew (an
// activation of the main window, a reindex, another change of the index).
struct GridSelection {
  QString line;  // its index line; empty: the row showed none
  int row = 0;   // the row it stood on; below 1: none was selected
};

// The row that selects `kept` again in indexList: the row of the recording
// its line names, found by its file (RowOfRecordingLine), wherever other
// recordings added or removed meanwhile moved it; where that recording is
// gone, the row where it stood, held to the list. 0 when the list is empty
// or nothing was selected: the selection stays as the fill left it.
int RowOfKeptSelection(const QStringList& indexList, const GridSelection& kept);

// --- the recording of a row ------------------------------------------------------

// The main window's loader for its commands (TTERMINAL::LoadClick and the
// windows over it): LoadSelectedRecording with RowCheck::ShownRecording, so a
// command acts only on a file that still holds the recording its row shows
// (core/recording_check.h). When it holds another, the row is made to show
// the file as it is (ShowRowAsItIs) and RowRecordingChanged goes on to the
// command, which ends there, its message shown: the next command acts on
// what the user sees then.
bool LoadRecordingOfRow(AppState& state, int gridRow);

// Makes index line `rowLine` of EcgIndexList show its file as it is now,
// `lineNow` (RowRecordingNow::line, RowRecordingChanged::LineNow): a
// recording of the work directory gets its line made anew in the index
// (AddRecordingToIndex: one line per recording, the grid shows it at once);
// the loaded recording, its header and the current directory stay as they
// were. A recording of another folder, or one whose line the index could not
// take (another program keeps it locked), gets `lineNow` in EcgIndexList
// only (state.indexListReplaced told); the index's error is then thrown
// (InOutError) for the caller's message. So a difference that means nothing
// (a line an older version wrote, a language other than the index's) refuses
// one command, never every one.
void ShowRowAsItIs(AppState& state, const QString& rowLine, const QString& lineNow);

// --- the search boxes ---------------------------------------------------------

// The fields the search boxes 2 to 4 look at (0-based fields of an index
// line): first name, birth date, number.
enum class SearchField { FirstName = 1, BirthDate = 2, Number = 3 };

// Search box 1: the first grid row whose last name holds `text` anywhere,
// without regard to case. 0 when none does or `text` is empty: the
// selection then stays where it is.
int LastNameSearchRow(const QStringList& indexList, const QString& text);

// Search boxes 2 to 4: from index line `startIndex` on, the grid row of the
// first line whose `field` holds `text` anywhere, without regard to case; row
// 1 when none does (an empty text matches nothing). 0 when `startIndex` lies
// past the last line: nothing happens.
int FieldSearchRow(const QStringList& indexList, SearchField field, const QString& text, int startIndex);

}  // namespace vantrel
