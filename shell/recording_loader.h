#pragma once
// The two readers of recording files: the main window's loader (the selected
// grid row, or a recording named on the command line) and the paging reader
// that loads record RecordIndex of CurrentEcgFile.

#include "shell/app_state.h"

namespace vantrel {

// The main window's loader without its window: chooses the file (a pending
// ".ecg" argument, else index line gridRow - 1 of EcgIndexList), loads record
// RecordIndex into LeadBuffers and EcgHeader with the derived leads, the
// language texts, PageCount and PWavePresent, and makes the file's directory
// current. Returns false only when the row was to be taken and the index is
// empty ("No ecg found" is shown). The caller enables the long-recording
// commands when PageCount >= 8.
bool LoadSelectedRecording(AppState& state, int gridRow);

// Loads record RecordIndex of CurrentEcgFile (current directory). Returns
// whether the file holds that record whole; when it does not, record 0 is
// loaded and the result is false.
bool LoadEcgRecord(AppState& state);

}  // namespace vantrel
