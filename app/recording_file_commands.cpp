#include "app/recording_file_commands.h"

#include <algorithm>

#include <QFileInfo>

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/folder_entry.h"
#include "platform/modal_result.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "core/language.h"
#include "core/message_text.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"
#include "core/program_profile.h"
#include "core/settings.h"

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

// Copies; a refusal or failure is shown with its reason. True when copied.
bool CopyShowingError(const QString& source, const QString& target) {
  QString error;
  if (CopyFile(source, target, false, &error)) return true;
  ShowErrorMessage(error.isEmpty() ? QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(WindowsPathOf(source), WindowsPathOf(target)) : error);
  return false;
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
  const QString question = DeleteQuestion(line, state.settings.Taal);
  for (int i = 0; i < 2; ++i) {
    if (Dialogs().MessageDlg(question, MsgKind::Information, mbYesNo) != mrYes) return;
  }
  // Taken while the file is there: another spelling of its name in the
  // folder is another recording, whose line stays.
  const RecordingLineMatch removed(f.value(4), QFileInfo(file.hostPath).fileName(),
                                   RecordingLineMatch::Spelling::Exact);
  if (!DeleteFile(file.hostPath)) {
    Dialogs().ShowMessage(QString::fromLatin1(kNotDeletedMessage));
    return;
  }
  // The line goes from the index as the file holds it now: another program
  // may have added recordings since the grid was filled.
  RemoveRecordingFromIndex(state, state.settings.WorkDir, removed);
  window.InitialiseData();
  window.LoadClick();
}

void ExportSelectedRecording(AppState& state, MainWindowHost& window) {
  if (state.EcgIndexList.isEmpty()) return;
  const QStringList f = SplitIndexLine(SelectedLine(state, window));
  const IndexedRecording source = ResolveIndexedRecording(state.settings, f.value(4), f.value(5));
  FileDialogOptions options = RecordingDialog(QString::fromLatin1(kExportDialogTitle), state);
  options.fileName = f.value(5);
  const QString chosen = Dialogs().SaveFile(options);
  if (!chosen.isEmpty()) {
    // Only the folder is taken: the copy keeps the recording's own name.
    const QString target = FolderEntryPath(QFileInfo(chosen).absolutePath(), f.value(5));
    bool copied = false;
    if (MayReplace(state, target)) {
      BusyCursor busy;
      copied = CopyShowingError(source.hostPath, target);
    }
    Dialogs().ShowMessage(Text(state, copied ? kExportSucceededText : kExportCanceledText));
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
        copied = CopyShowingError(source, target);
        // The index is saved as the file holds it now (sorted), never from a
        // list read before another program's change. When another program
        // keeps it locked, the copy's line waits for the index's next write.
        if (copied) {
          const QString copy = QFileInfo(target).fileName();
          ChangeIndexFile(state, state.settings.WorkDir, [](QStringList&) {},
                          WaitingIndexChange{WaitingIndexChange::Kind::Add, state.settings.WorkDir, copy,
                                             OpenFolder(workDir).VersionOf(copy)});
        }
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
