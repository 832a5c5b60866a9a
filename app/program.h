#pragma once

#include "app/program_definition.h"

namespace vantrel {

// The first start of an installation, the one without a settings file: the
// program makes Vantrel32.ini (empty: every key at its default) and installs
// the example conclusion protocols with it. Later starts install nothing, so
// an example the user removed stays removed. Anything in the settings file's
// place (also a folder or a pipe) counts as the settings file.
void PrepareFirstStart();

// The program's message loop: runs until `mainWindow` has closed (the quit
// command or its close box). A main window that is no longer shown when the
// loop would begin (it closed while its start ran a dialog's loop, where the
// request to quit is lost) ends the run at once instead of leaving a process
// without windows.
int RunUntilMainWindowCloses(TForm& mainWindow);

// Runs one of the three programs: creates the application and the state with
// the program's value and windows, then the main window, and runs the
// message loop.
int RunProgram(const ProgramDefinition& program, int argc, char** argv);

}  // namespace vantrel
