#pragma once

#include "core/app_state.h"

namespace vantrel {

// Runs one of the three programs: creates the application and the state with
// the program's value, then the main window, and runs the message loop.
int RunProgram(Build build, int argc, char** argv);

}  // namespace vantrel
