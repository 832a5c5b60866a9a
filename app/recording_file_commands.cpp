#include "app/recording_file_commands.h"

#include <algorithm>
#include <optional>

#include <QFileInfo>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/file_access.h"
#include "platform/file_copy.h"
#include "platform/files.h"
#include "platform/folder_entry.h"
#include "platform/modal_result.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "core/language.h"
#include "core/message_text.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"
#include "core/program_profile.h"
#include "core/settings.h"
#include "app/main_window_logic.h"

namespace vantrel {
namespace {

constexpr int kDeleteText = 151;
constexpr int kOverwriteText = 240;
constexpr int kExportSucceededText = 241;
constexpr int kExportCanceledText = 242;
constexpr int kImportTitleText = 243;

QString Text(const AppState& state, int n) { return MessageText(n, state.settings.Taal); }

// The index line of the selected grid row (row − 1, at least line 0); empty
// when the list has no such line.
QString SelectedLine(const AppState& state, MainWindowHost& window) {
  const int line = std::max(window.SelectedGridRow() - 1, 0);
  return line < state.EcgIndexList.size() ? state.EcgIndexList[line] : QString();
}

QString WorkDirHostPath(const AppState& state) { return FolderHostPath(state.settings.WorkDir); }

// Asks text 240 when `target` exists; true when the copy may go on.
bool MayReplace(const AppState& state, const QString& target) {
  return !FileExists(target) ||
         Dialogs().MessageDlg(Text(state, kOverwriteText), MsgKind::Confirmation, mbYesNo) == mrYes;
}

// Copies (only from the source at `sourceVersion`, when given); a refusal or
// failure is shown with its reason. True when copied.
bool CopyShowingError(const QString& source, const QString& target, const FileVersion* sourceVersion = nullptr) {
  QString error;
  if (CopyFile(source, target, false, &error, sourceVersion)) return true;
  ShowErrorMessage(error.isEmpty() ? QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(WindowsPathOf(source), WindowsPathOf(target)) : error);
  return false;
}

// The recording file of the grid row's line `line`, looked at now, when it
// still holds the recording the row shows (RowShowsRecording). Otherwise
// (or when it cannot be read) a message says so, ending in `outcome`, the
// row is made to show the file as it is (ShowRowAsItIs), and none is given.
std::optional<RowRecordingNow> RecordingOfRow(AppState& state, const QString& line, const QString& outcome) {
  RowRecordingNow now;
  try {
    now = ReadRowRecording(state, line);
  } catch (const InOutError& e) {
    Dialogs().ShowMessage(e.Message() + QStringLiteral(": ") + outcome);
    return std::nullopt;
  }
  if (RowShowsRecording(state, line, now.line, now.version)) return now;
  QString message = RowRecordingChangedMessage(now.hostPath, line, now.line, outcome);
  try {
    ShowRowAsItIs(state, line, now.line);
  } catch (const InOutError& e) {
    message += QLatin1Char('\n') + e.Message();
  }
  Dialogs().ShowMessage(message);
  return std::nullopt;
}

// The version of the row's file to act on after the user was asked about
// the recording `asked` (read before the question): that one, or, where only
// the file's status changed since (a backup that put its access time back,
// the same recording copied back), the version now, while the file still
// gives the line the question named. None when it holds another recording
// now, or is gone (the version asked about then refuses the command).
std::optional<FileVersion> VersionStillAsked(const AppState& state, const QString& rowLine,
                                             const RowRecordingNow& asked) {
  const std::optional<FileVersion> version = VersionOfFile(asked.hostPath);
  if (!version || *version == asked.version) return version;
  try {
    const RowRecordingNow again = ReadRowRecording(state, rowLine);
    if (RowShowsRecording(state, asked.line, again.line, again.version)) return again.version;
  } catch (const InOutError&) {
    // Gone or unreadable since: not the recording asked about.
  }
  return std::nullopt;
}

// What a delete says when the file changed between the question and the
// answer.
QString ChangedSinceAskedMessage(const QString& hostPath, const QString& outcome) {
  return QStringLiteral("\"%1\" was stored anew, written into or removed by another program while you were "
                        "asked: %2")
      .arg(WindowsPathOf(hostPath), outcome);
}

FileDialogOptions RecordingDialog(const QString& title, const AppState& state) {
  FileDialogOptions options;
  options.title = title;
  options.filter = QString::fromLatin1(kRecordingFileFilter);
  options.initialDir = WorkDirHostPath(state);
  return options;
}

}  // namespace

QString DeleteQuestion(const QString& indexLine, int taal) {
  const QStringList f = SplitIndexLine(indexLine);
  return MessageText(kDeleteText, taal) + ' ' + f.value(0) + ' ' + f.value(1) + ' ' + f.value(2) + ' ' +
         QStringLiteral(" (") + f.value(5) + QStringLiteral(") ?");
}

void DeleteSelectedRecording(AppState& state, MainWindowHost& window) {
  if (state.Profile().mainWindow.deletesLastRecordings) {
    if (state.EcgIndexList.isEmpty()) {
      Dialogs().ShowMessage(QString::fromLatin1(kNoRecordingToDeleteMessage));
      return;
    }
  } else if (state.EcgIndexList.size() < 3) {
    Dialogs().ShowMessage(QString::fromLatin1(kDeleteAllTracesMessage));
    return;
  }
  const int lineIndex = std::max(window.SelectedGridRow() - 1, 0);
  if (lineIndex >= state.EcgIndexList.size()) return;
  const QString line = state.EcgIndexList[lineIndex];
  const QStringList f = SplitIndexLine(line);
  // The index is a text file anyone can edit: what it names is deleted only
  // when it is a recording of the work directory.
  const IndexedRecording file = ResolveIndexedRecording(state.settings, f.value(4), f.value(5));
  if (!NameOneFolder(file.hostDir, state.settings.WorkDir)) {
    Dialogs().ShowMessage(QStringLiteral("\"%1\" is not in the work directory \"%2\": %3")
                              .arg(WindowsPathOf(file.hostPath), state.settings.WorkDir, QLatin1String(kNotDeletedMessage)));
    return;
  }
  // The question names the recording the file holds, and only the file
  // found to hold the recording the row shows is deleted, unchanged since.
  const std::optional<RowRecordingNow> now = RecordingOfRow(state, line, QString::fromLatin1(kNotDeletedMessage));
  if (!now) return;
  const QString question = DeleteQuestion(now->line, state.settings.Taal);
  for (int i = 0; i < 2; ++i) {
    if (Dialogs().MessageDlg(question, MsgKind::Information, mbYesNo) != mrYes) return;
  }
  // Left before the file goes, naming it as the folder holds it (another
  // spelling of its name in the folder is another recording, whose line
  // stays): killed at any moment after, this program leaves the index right
  // at its next write. Where it cannot be left (a full disk) the folder's
  // lock is held instead, or nothing is deleted.
  LeftIndexChange removed =
      LeaveRecordingChange(f.value(4), QFileInfo(file.hostPath).fileName(), WaitingIndexChange::Kind::Remove);
  int error = 0;
  switch (DeleteFileOfVersion(file.hostPath, VersionStillAsked(state, line, *now).value_or(now->version), &error)) {
    case DeleteOutcome::Deleted: break;
    case DeleteOutcome::Changed:
      Dialogs().ShowMessage(ChangedSinceAskedMessage(file.hostPath, QString::fromLatin1(kNotDeletedMessage)));
      return;
    case DeleteOutcome::Failed:
      Dialogs().ShowMessage(QStringLiteral("Cannot delete file \"%1\": %2: %3")
                                .arg(WindowsPathOf(file.hostPath), FileErrorText(error, file.hostPath, FileUse::Replace),
                                     QLatin1String(kNotDeletedMessage)));
      return;
  }
  // The line goes from the index as the file holds it now: another program
  // may have added recordings since the grid was filled.
  RemoveRecordingFromIndex(state, removed);
  window.InitialiseData();
  window.LoadClick();
}

void ExportSelectedRecording(AppState& state, MainWindowHost& window) {
  if (state.EcgIndexList.isEmpty()) return;
  const QString line = SelectedLine(state, window);
  const QStringList f = SplitIndexLine(line);
  const IndexedRecording source = ResolveIndexedRecording(state.settings, f.value(4), f.value(5));
  // What is copied is the file found to hold the recording the row shows,
  // as it was then; otherwise the export ends as a failed copy does.
  const std::optional<RowRecordingNow> now = RecordingOfRow(state, line, QStringLiteral("not exported"));
  if (!now) {
    Dialogs().ShowMessage(Text(state, kExportCanceledText));
  } else {
    FileDialogOptions options = RecordingDialog(QString::fromLatin1(kExportDialogTitle), state);
    options.fileName = f.value(5);
    const QString chosen = Dialogs().SaveFile(options);
    if (!chosen.isEmpty()) {
      // Only the folder is taken: the copy keeps the recording's own name.
      const QString target = FolderEntryPath(QFileInfo(chosen).absolutePath(), f.value(5));
      bool copied = false;
      if (MayReplace(state, target)) {
        BusyCursor busy;
        const FileVersion asked = VersionStillAsked(state, line, *now).value_or(now->version);
        copied = CopyShowingError(source.hostPath, target, &asked);
      }
      Dialogs().ShowMessage(Text(state, copied ? kExportSucceededText : kExportCanceledText));
    }
  }
  state.currentDir.Set(state.settings.WorkDir);
  window.EnableAnalysisCommands();
}

void ImportRecording(AppState& state, MainWindowHost& window) {
  const QString source = Dialogs().OpenFile(RecordingDialog(Text(state, kImportTitleText), state));
  bool copied = false;
  bool reindex = true;
  if (!source.isEmpty()) {
    const QString workDir = WorkDirHostPath(state);
    if (workDir.isEmpty() || !DirectoryExists(workDir)) {
      throw InOutError(QStringLiteral("The work directory \"%1\" does not exist").arg(state.settings.WorkDir));
    }
    // A name Windows reads as a device names no file (nor does a recording's
    // name with a drive or a backslash): the copy could never be opened,
    // deleted or exported again. Nothing is copied.
    const QString name = QFileInfo(source).fileName();
    if (IsWindowsDeviceName(name) ||
        (name.endsWith(QLatin1String(".ecg"), Qt::CaseInsensitive) && !IsPlainRecordingName(name))) {
      ShowErrorMessage(QStringLiteral("Cannot import \"%1\": ").arg(name) + RecordingNameRule());
      return;
    }
    // A recording of the same name in another case is the same recording:
    // it is asked for and replaced, never put beside it.
    const QString target = FolderEntryPath(workDir, name);
    BusyCursor busy;
    if (MayReplace(state, target)) {
      try {
        // Left before the copy is stored (see the delete above).
        LeftIndexChange change =
            LeaveRecordingChange(state.settings.WorkDir, QFileInfo(target).fileName(), WaitingIndexChange::Kind::Add);
        copied = CopyShowingError(source, target);
        // The index is saved as the file holds it now (sorted), never from a
        // list read before another program's change. When another program
        // keeps it locked, the copy's line waits for the index's next write.
        if (copied) ChangeIndexFile(state, workDir, {}, &change);
      } catch (const IndexChangeWaits& e) {
        // The reindex would wait for the same lock and fail again.
        reindex = false;
        ShowErrorMessage(e.Message());
      } catch (const PlatformError& e) {
        ShowErrorMessage(e.Message());
      }
    }
  }
  state.currentDir.Set(state.settings.WorkDir);
  if (copied && reindex) window.UpdateSpeedButtonClick();
}

}  // namespace vantrel
