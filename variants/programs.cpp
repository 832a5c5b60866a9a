#include "variants/programs.h"

namespace vantrel {

ProgramDefinition Vantrel32Program() { return StandardProgram(Build::Vantrel32); }

ProgramDefinition Vantrel32NProgram() { return StandardProgram(Build::Vantrel32N); }

ProgramDefinition Vantrel16Program() { return StandardProgram(Build::Vantrel16); }

}  // namespace vantrel
