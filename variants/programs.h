#pragma once
// The three programs: the shared windows and main window, then what each
// program does differently (its own windows registered over the shared ones).

#include "app/program_definition.h"

namespace vantrel {

ProgramDefinition Vantrel32Program();
ProgramDefinition Vantrel32NProgram();
ProgramDefinition Vantrel16Program();

}  // namespace vantrel
