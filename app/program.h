#pragma once

#include "app/program_definition.h"

namespace vantrel {

// Runs one of the three programs: creates the application and the state with
// the program's value and windows, then the main window, and runs the
// message loop.
int RunProgram(const ProgramDefinition& program, int argc, char** argv);

}  // namespace vantrel
