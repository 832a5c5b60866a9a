#include "app/program_definition.h"

#include "acquisition/acquisition_windows.h"
#include "analysis/analysis_windows.h"
#include "analysis/reference_points.h"
#include "app/main_window.h"
#include "display/display_windows.h"
#include "display/view_form.h"
#include "output/output_windows.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "patient/patient_windows.h"
#include "setup/setup_windows.h"

namespace vantrel {

namespace {

// The viewer with what it needs of the analysis subsystem: records paged to
// without reference points have them found and stored. A recording that
// cannot take them (a read-only file) is reported once per viewer, not at
// every page.
void RegisterViewerWithReferenceDetection(WindowRegistry& registry) {
  registry.Register(CommandWindow::Viewer, [](AppState& state) {
    ViewerServices services;
    services.detectReferencePoints = [reported = std::make_shared<bool>(false)](AppState& s) {
      try {
        DetectReferencePoints(s);
      } catch (const PlatformError& e) {
        if (*reported) return;
        *reported = true;
        ShowErrorMessage(e.Message());
      }
    };
    OpenViewer(state, services);
  });
}

}  // namespace

ProgramDefinition StandardProgram(Build build) {
  ProgramDefinition program;
  program.build = build;
  program.windowRegistrations = {&RegisterPatientWindows, &RegisterAcquisitionWindows, &RegisterDisplayWindows,
                                 &RegisterAnalysisWindows, &RegisterOutputWindows, &RegisterSetupWindows,
                                 &RegisterViewerWithReferenceDetection};
  program.startMainWindow = [](AppState& state) -> std::unique_ptr<TForm> { return StartMainWindow(state); };
  return program;
}

void InstallProgramWindows(AppState& state, const ProgramDefinition& program) {
  for (const auto& registerWindows : program.windowRegistrations) registerWindows(state.windows);
}

}  // namespace vantrel
