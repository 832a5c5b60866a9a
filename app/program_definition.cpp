#include "app/program_definition.h"

#include "acquisition/acquisition_windows.h"
#include "analysis/analysis_windows.h"
#include "app/main_window.h"
#include "display/display_windows.h"
#include "patient/patient_windows.h"

namespace vantrel {

ProgramDefinition StandardProgram(Build build) {
  ProgramDefinition program;
  program.build = build;
  program.windowRegistrations = {&RegisterPatientWindows, &RegisterAcquisitionWindows, &RegisterDisplayWindows,
                                 &RegisterAnalysisWindows};
  program.startMainWindow = [](AppState& state) -> std::unique_ptr<TForm> { return StartMainWindow(state); };
  return program;
}

void InstallProgramWindows(AppState& state, const ProgramDefinition& program) {
  for (const auto& registerWindows : program.windowRegistrations) registerWindows(state.windows);
}

}  // namespace vantrel
