#pragma once
// The main window's file commands on recordings: delete the selected
// recording, export it into another folder, import a recording into the work
// directory. They ask through Dialogs() and reach the main window only
// through MainWindowHost, so the tests run them without a window.
//
// What the index names is outside input: a line may only name a recording in
// a folder the program works with (core/recording_paths.h), and only a
// recording of the work directory is ever deleted. No copy is ever made onto
// the file it copies (platform/file_copy.h, CopyFile).

#include <QString>

#include "core/app_state.h"
#include "app/main_window_host.h"

namespace vantrel {

// Fixed texts (the same in every language).
inline constexpr char kDeleteAllTracesMessage[] = "Sorry, I dont like that you delete all traces!";
// Delete with an empty index where the program lets the last recordings go.
inline constexpr char kNoRecordingToDeleteMessage[] = "No Ecg found";
inline constexpr char kNotDeletedMessage[] = "not deleted";
inline constexpr char kExportDialogTitle[] = "Please select Path to export";
inline constexpr char kRecordingFileFilter[] = "Ecg files (*.ecg)|*.ECG";

// The question Delete asks twice: text 151, the patient's last name, first
// name and birth date and "(file) ?".
QString DeleteQuestion(const QString& indexLine, int taal);

// Delete (also the grid's Delete key): refused with fewer than three
// recordings (Vantrel16: only with none, "No Ecg found"); the selected row's recording, after two Yes answers, is
// removed with its index line, the grid is refilled and the then selected
// recording loaded.
void DeleteSelectedRecording(AppState& state, MainWindowHost& window);

// Export: copies the selected recording, under its own name, into the folder
// of the path the save dialog returns; asks before replacing a file there.
// Ends with "Export succeeded" or "Export canceled" (texts 241, 242).
void ExportSelectedRecording(AppState& state, MainWindowHost& window);

// Import: copies the file the open dialog returns into the work directory,
// asks before replacing one of that name, and reindexes after a copy.
void ImportRecording(AppState& state, MainWindowHost& window);

}  // namespace vantrel
