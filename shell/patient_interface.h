#pragma once
// The patient of a new recording, taken from the command line, from ident.xml
// in the work directory or from a four-line text file of an outside program.

#include "shell/app_state.h"

namespace vantrel {

// Fills the patient fields of EcgHeader and, by the interface mode, the
// lookup strings and EcgArgument.
void LoadInterfacePatient(AppState& state);

}  // namespace vantrel
