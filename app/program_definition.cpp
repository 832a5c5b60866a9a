#include "app/program_definition.h"

#include "acquisition/acquisition_windows.h"
#include "analysis/analysis_windows.h"
#include "analysis/reference_points.h"
#include "app/info_commands.h"
#include "app/main_window.h"
#include "core/multi_view.h"
#include "core/recording_loader.h"
#include "display/display_windows.h"
#include "display/view_form.h"
#include "output/output_windows.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "patient/patient_windows.h"
#include "setup/setup_windows.h"
#include "core/window_registry.h"

namespace vantrel {

namespace {

// Records paged to without reference points have them found and stored. A
// recording that cannot take them (a read-only file) is reported once per
// viewer, not at every page.
std::function<void(AppState&)> ReportingReferenceDetection() {
  return [reported = std::make_shared<bool>(false)](AppState& s) {
    try {
      DetectReferencePoints(s);
    } catch (const PlatformError& e) {
      if (*reported) return;
      *reported = true;
      ShowErrorMessage(e.Message());
    }
  };
}

// The viewer's averaged and ST layouts first have a protocol window measure
// and confirm the loaded record by itself. Its report files make the work
// folder current; the viewer goes on reading its recording by name, so the
// loaded file is put back afterwards.
void RunAutomaticProtocol(AppState& state) {
  KeepingLoadedFile(state, [&state] { OpenCommandWindow(state, CommandWindow::AutomaticProtocol); });
}

// The viewer of the multi-window view: it pages through the view's own
// recording (stored points go into that file), has the view's rhythm strip
// and protocol window follow each page, and has the protocol window rewrite
// the report before a page is printed. Its print, PDF, "Ref" and averaged
// commands act on that recording too, whatever row the main window selects
// meanwhile.
std::shared_ptr<ModelessWindow> OpenMultiViewViewer(AppState& state) {
  const std::weak_ptr<MultiView> link = state.multiView;
  ViewerServices services;
  services.loadRecord = [link](AppState& s) {
    const auto view = link.lock();
    return view ? LoadMultiViewRecord(s, *view) : LoadEcgRecord(s);
  };
  // A view opened on no recording (an empty index) leaves these commands
  // the main window's loader, which says so.
  if (const auto view = link.lock(); view && !view->recordingPath.isEmpty()) {
    services.loadForCommands = [link](AppState& s) {
      const auto v = link.lock();
      return v && LoadMultiViewRecording(s, *v);
    };
  }
  services.runProtocolOnce = [link, &state] {
    if (const auto view = link.lock()) {
      WithMultiViewRecording(state, *view, [&state] { RunAutomaticProtocol(state); });
    } else {
      RunAutomaticProtocol(state);
    }
  };
  services.detectReferencePoints = [link, detect = ReportingReferenceDetection()](AppState& s) {
    if (const auto view = link.lock()) {
      WithMultiViewRecording(s, *view, [&] { detect(s); });
    } else {
      detect(s);
    }
  };
  services.refreshMultiView = [link] {
    const auto view = link.lock();
    if (!view) return;
    for (const auto& window : {view->rhythm, view->protocol}) {
      if (window && window->Visible()) window->Activate();
    }
  };
  services.refreshReportText = [link] {
    if (const auto view = link.lock(); view && view->writeReportText) view->writeReportText();
  };
  return ShowMultiViewViewer(state, services);
}

// The viewer with what it needs of the analysis subsystem.
void RegisterViewerWithReferenceDetection(WindowRegistry& registry) {
  registry.Register(CommandWindow::Viewer, [](AppState& state) {
    ViewerServices services;
    services.detectReferencePoints = ReportingReferenceDetection();
    services.runProtocolOnce = [&state] { RunAutomaticProtocol(state); };
    OpenViewer(state, services);
  });
  registry.RegisterModeless(CommandWindow::Viewer, &OpenMultiViewViewer);
}

}  // namespace

ProgramDefinition StandardProgram(Build build) {
  ProgramDefinition program;
  program.build = build;
  program.windowRegistrations = {&RegisterPatientWindows, &RegisterAcquisitionWindows, &RegisterDisplayWindows,
                                 &RegisterAnalysisWindows, &RegisterOutputWindows, &RegisterSetupWindows,
                                 &RegisterViewerWithReferenceDetection,
                                 [](WindowRegistry& r) { r.Register(CommandWindow::HelpDocument, &ShowHelpDocument); }};
  program.startMainWindow = [](AppState& state) -> std::unique_ptr<TForm> { return StartMainWindow(state); };
  return program;
}

void InstallProgramWindows(AppState& state, const ProgramDefinition& program) {
  for (const auto& registerWindows : program.windowRegistrations) registerWindows(state.windows);
}

}  // namespace vantrel
