/*
 * Helpers for the main window's creation and activation steps, all working on the shared AppState.
 * They reset state, apply settings fallbacks and the command line, check the work folder, pick the
 * printer, and build EcgIndexList from the index file or the recording files. They also map index
 * lines to grid rows for the search boxes, the command-line recording, SetPos and a kept
 * selection. Grid row r shows index line r-1 (rows 1-based, 0 meaning none), and the functions
 * returning messages leave showing them to the caller.
 */
#include "app/main_window_logic.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/text_trim.h"
#include "platform/printers.h"
#include "core/ecg_record_format.h"
#include "core/fixed_fields.h"
#include "core/patient_interface.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "core/recording_paths.h"
#include "core/startup_rules.h"
#include "core/settings.h"

namespace vantrel {

// The grid row takes fields 0 to 3 and field 6 of the split line, so each line must split into at
// least seven fields.
RecordingGridRow GridRowOf(const QString& indexLine) {
  const QStringList f = SplitIndexLine(indexLine);
  return {f[0], f[1], f[2], f[3], f[6]};
}

// Compares only the first four cells. When no line matches, the answer is the list size, the last
// row: with three lines and no match it is 3 (0 on an empty list).
int StatisticsPatientRow(const QStringList& indexList, const RecordingGridRow& cells) {
  for (int i = 0; i < indexList.size(); ++i) {
    const RecordingGridRow row = GridRowOf(indexList[i]);
    if (std::equal(row.begin(), row.begin() + 4, cells.begin())) return i + 1;
  }
  return int(indexList.size());
}

void ResetStateAtCreation(AppState& state) {
  state.PWavePresent = 1;
  state.DoublePeakValue = 1;
  state.StatisticsShown = 0;
  state.ProtocolCancelled = 0;
  state.settings.First = 0;
  state.EcgArgumentDone = 0;
  state.EcgArgument = 0;
  state.SetPosRow = 0;
  StrToFixedField(QStringLiteral("?"), state.EcgHeader.PatientName);
  StrToFixedField(QStringLiteral("?"), state.EcgHeader.PatientFirstName);
  StrToFixedField(QStringLiteral("?"), state.EcgHeader.PatientBirthDate);
  StrToFixedField(QStringLiteral("?"), state.EcgHeader.PatientNumber);
  state.EcgIndexList.clear();
  state.IndexFields.clear();
  // Every lead in kChannelLeads starts as a flat trace of 400 in each sample.
  for (int lead : kChannelLeads) {
    auto& samples = state.LeadBuffers[lead];
    std::fill(samples.begin(), samples.end(), uint16_t{400});
  }
  state.PageOffset = 0;
  state.RefEditOffset = 0;
  state.AnalysisEnabled = 1;
  state.MultiViewDone = 0;
}

// Fills in an empty WorkDir with Dirs[0] and an empty CurrentUser with Users[0]. It returns one
// message per fallback, plus one when the settings file exists but cannot be read.
QStringList ApplyFirstLoadFallbacks(AppState& state) {
  Settings& s = state.settings;
  QStringList messages;
  const IniFile ini{QLatin1String(kSettingsFileName)};
  if (ini.ExistsButUnreadable()) {
    messages << QStringLiteral("The settings file %1 cannot be read; the default settings are used.")
                    .arg(WindowsPathOf(ini.FileName()));
  }
  if (s.WorkDir.isEmpty()) {
    s.WorkDir = s.Dirs[0];
    messages << QStringLiteral("%1=%2 in %3 names no directory (0 to 3, not blank); the directory %4 (%5) is used.")
                    .arg(SettingName(kKeyDirNR))
                    .arg(s.DirNR)
                    .arg(QLatin1String(kSettingsFileName), SettingName(kKeyDirs[0]), s.Dirs[0]);
  }
  if (s.CurrentUser.isEmpty()) {
    s.CurrentUser = s.Users[0];
    messages << QStringLiteral("%1=%2 in %3 names no user (0 to 9, not blank); the user %4 (%5) is used.")
                    .arg(SettingName(kKeyUserindex))
                    .arg(s.Userindex)
                    .arg(QLatin1String(kSettingsFileName), SettingName(kKeyUsers[0]), s.Users[0]);
  }
  return messages;
}

QStringList ApplyCommandLine(AppState& state) {
  QStringList messages;
  state.EcgArgument = 0;
  state.SetPosRow = 0;
  const QStringList& args = state.Arguments;
  if (HasEcgArgument(args)) {
    // The stored value is taken only while interfacing is not yet off for the run, so a second
    // call cannot overwrite it with the 0 set below.
    if (!state.settings.InterfacingOffForRun) state.settings.StoredInterfacing = state.settings.Interfacing;
    state.settings.InterfacingOffForRun = true;
    state.settings.Interfacing = 0;
  }
  if (args.isEmpty()) return messages;
  const CommandLine cl = ParseCommandLine(args);
  if (cl.form == CommandLineForm::SetPos) {
    if (cl.setPosValid) {
      state.SetPosRow = cl.setPosRow;
    } else {
      // The bad SetPos value is quoted from the second argument when there is one.
      messages << QStringLiteral("SetPos: \"%1\" is not a row number; the argument is ignored.")
                      .arg(args.size() > 1 ? args[1] : QString());
    }
  } else {
    LoadInterfacePatient(state);
  }
  return messages;
}

// Taal values below 4 get the English text, the others the French one.
QString WorkDirFailureMessage(const QString& workDir, int taal) {
  if (taal < 4) return QStringLiteral("IMPOSSIBLE DIR ") + workDir + QStringLiteral("  DOES NOT EXIST");
  return QStringLiteral("IMPOSSIBLE, LE REPERTOIRE ") + workDir + QStringLiteral(" , EXISTE PAS");
}

// Empty on success; otherwise the failure text, also when the folder exists but cannot become the
// current directory.
QString EnsureWorkDir(AppState& state) {
  const QString& dir = state.settings.WorkDir;
  // An empty name would make the drive's root the work directory.
  const QString host = EnsureFolder(dir);
  if (!host.isEmpty() && state.currentDir.Set(host)) {
    return {};
  }
  return WorkDirFailureMessage(dir, state.settings.Taal);
}

bool AnyPrinterInstalled() { return Printers().AnyPrinterInstalled(); }

int CurrentPrinterIndex() { return Printers().PrinterIndex(); }

void RestoreSavedPrinter(const AppState& state) {
  // A PlatformError from restoring the index is caught here, so the restore never stops the
  // caller.
  try {
    Printers().SetPrinterIndex(state.settings.SavedPrinterIndex);
  } catch (const PlatformError&) {
  }
}

void ApplyPrinterChoice(const AppState& state) { Printers().SelectListedOrDefault(state.settings.PrinterIndex); }

void ReapplyPrinterIndex(const AppState& state) { Printers().SelectOrDefault(state.settings.PrinterIndex); }

void ResetStateAtActivation(AppState& state) {
  state.RPeakCount = 0;
  // Only the first 51 marks are cleared, so RPeakMarks must hold at least 51 entries.
  std::fill(state.RPeakMarks.begin(), state.RPeakMarks.begin() + 51, 0);
  state.HighlightFrom = 100;
  state.HighlightTo = 100;
  state.SearchStartIndex = 0;
}

void InitialiseIndexList(AppState& state) {
  state.EcgIndexList.clear();
  const QString& dir = state.settings.WorkDir;
  // No work directory (reported when it was set): an empty list, never the
  // current directory's recordings under the work directory's name.
  const QString host = FolderHostPath(dir);
  if (host.isEmpty() || !state.currentDir.Set(host)) return;
  QStringList lines;
  // A list read from the index file and one built from the files are both sorted before the grid
  // sees them.
  if (!LoadIndexFile(host, lines)) lines = IndexLinesFromFiles(state, dir);
  SortIndexList(lines);
  state.EcgIndexList = lines;
}

// Empty when the folder name gives no host path or nothing is lacking; otherwise the lack text
// with a closing period.
QString WorkDirAccessMessage(const AppState& state) {
  const QString& dir = state.settings.WorkDir;
  const QString host = FolderHostPath(dir);
  if (host.isEmpty()) return {};
  const QString lack = FolderAccessLack(host, QStringLiteral("the work folder \"%1\"").arg(dir));
  return lack.isEmpty() ? lack : lack + QLatin1Char('.');
}

void DeleteIdentFile(AppState& state) {
  const QString path = IdentXmlPath(state);
  if (!path.isEmpty() && FileExists(path)) DeleteFile(path);
}

bool IdentFileExists(const AppState& state) {
  const QString path = IdentXmlPath(state);
  return !path.isEmpty() && FileExists(path);
}

// A lookup happens without an ECG argument, and only when there are at least two arguments or the
// ident file exists.
bool ActivationLooksUpPatient(const AppState& state) {
  if (HasEcgArgument(state.Arguments)) return false;
  return state.Arguments.size() >= 2 || IdentFileExists(state);
}

QString SetPosPastGridMessage(int row, int recordings) {
  return QStringLiteral("SetPos: row %1 is past the last recording (%2); the argument is ignored.")
      .arg(row)
      .arg(recordings);
}

namespace {

QString FileNamePart(const QString& path) {
  // The name starts after the last backslash, slash or colon; with none, the cut is -1 and the
  // whole text is kept. "C:\ECG\21.ECG" gives "21.ECG" and "A:1.ECG" gives "1.ECG".
  const int cut = std::max({path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')),
                            path.lastIndexOf(QLatin1Char(':'))});
  return path.mid(cut + 1);
}

}  // namespace

int EcgArgumentRow(const QStringList& indexList, const QStringList& args) {
  // The whole file name must match: "1.ECG" is not the recording "21.ECG".
  const QString wanted = args.isEmpty() ? QString() : TrimText(FileNamePart(args[0]));
  // Row 1 is the answer both for no name and, below, for a name not listed.
  if (wanted.isEmpty()) return 1;
  for (int i = 0; i < indexList.size(); ++i) {
    const QString name = SplitIndexLine(indexList[i])[5];
    if (QString::compare(name, wanted, Qt::CaseInsensitive) == 0) return i + 1;
  }
  return 1;
}

// Walks down from `row` while the line has the lookup last name and differs in first name, birth
// date and number. It stops at the first line matching any of those three, a line with another
// last name, the last line, or after 101 steps. Example: rows 4 to 6 share the last name and row 6
// the birth date, so a start at 4 gives 6. A row out of range comes back unchanged.
int StepToLookupRow(const QStringList& indexList, int row, const AppState& state) {
  auto same = [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; };
  for (int step = 0; step < 101; ++step) {
    if (row < 1 || row > indexList.size()) return row;
    const QStringList f = SplitIndexLine(indexList[row - 1]);
    if (same(f[1], state.LookupFirstName) || same(f[2], state.LookupBirthDate) ||
        same(f[3], state.LookupNumber) || !same(f[0], state.LookupName) || row == indexList.size()) {
      return row;
    }
    ++row;
  }
  return row;
}

// The kept line's current row wins. Otherwise the kept row is clamped to the list: kept row 9, its
// line gone, five lines left gives 5.
int RowOfKeptSelection(const QStringList& indexList, const GridSelection& kept) {
  if (indexList.isEmpty() || kept.row < 1) return 0;
  if (!kept.line.isEmpty()) {
    if (const int row = RowOfRecordingLine(indexList, kept.line); row > 0) return row;
  }
  return std::min(kept.row, int(indexList.size()));
}

// The first row whose last name holds `text` regardless of case. Empty text and no match both give
// 0.
int LastNameSearchRow(const QStringList& indexList, const QString& text) {
  if (text.isEmpty()) return 0;
  for (int i = 0; i < indexList.size(); ++i) {
    if (GridRowOf(indexList[i])[0].contains(text, Qt::CaseInsensitive)) return i + 1;
  }
  return 0;
}

bool LoadRecordingOfRow(AppState& state, int gridRow) {
  try {
    return LoadSelectedRecording(state, gridRow, RowCheck::ShownRecording);
  } catch (const RowRecordingChanged& changed) {
    try {
      ShowRowAsItIs(state, changed.RowLine(), changed.LineNow());
    } catch (const InOutError& e) {
      throw RowRecordingChanged(changed.Message() + QLatin1Char('\n') + e.Message(), changed.RowLine(),
                                changed.LineNow());
    }
    throw;
  }
}

void ShowRowAsItIs(AppState& state, const QString& rowLine, const QString& lineNow) {
  const QStringList f = SplitIndexLine(rowLine);
  QString indexError;
  // When the row's folder field names the one work folder, the file is indexed again, and the
  // header is put back after success or failure.
  if (NameOneFolder(f[4], state.settings.WorkDir)) {
    // Indexing reads the file into the header and enters the folder; the
    // loaded recording stays what it was.
    const EcgHeaderData header = state.EcgHeader;
    try {
      KeepingLoadedFile(state, [&] { AddRecordingToIndex(state, state.settings.WorkDir, f[5]); });
      state.EcgHeader = header;
      return;
    } catch (const InOutError& e) {
      state.EcgHeader = header;
      indexError = e.Message();
    }
  }
  // Otherwise, or after a failed indexing, the row's line is replaced by lineNow and the list
  // re-sorted. The old list is handed to indexListReplaced so the grid can keep its selection. A
  // line no longer listed changes nothing.
  const QStringList before = state.EcgIndexList;
  const qsizetype line = state.EcgIndexList.indexOf(rowLine);
  if (line >= 0) {
    state.EcgIndexList[line] = lineNow;
    SortIndexList(state.EcgIndexList);
    if (state.indexListReplaced) state.indexListReplaced(before);
  }
  // The indexing error is thrown only after the list has been corrected.
  if (!indexError.isEmpty()) throw InOutError(indexError);
}

// Searches from startIndex, a negative start counting as 0. A start past the last line gives 0
// (three lines and start 3 give 0). Empty text and no match give row 1; `field` is the position in
// the split line.
int FieldSearchRow(const QStringList& indexList, SearchField field, const QString& text, int startIndex) {
  const int first = std::max(startIndex, 0);
  if (first > indexList.size() - 1) return 0;
  if (text.isEmpty()) return 1;
  for (int i = first; i < indexList.size(); ++i) {
    if (SplitIndexLine(indexList[i])[static_cast<int>(field)].contains(text, Qt::CaseInsensitive)) return i + 1;
  }
  return 1;
}

}  // namespace vantrel
