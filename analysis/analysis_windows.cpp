#include "analysis/analysis_windows.h"

#include "analysis/designer_form.h"
#include "analysis/new_vergelijk_form.h"
#include "analysis/protocol_form.h"
#include "analysis/statistics_form.h"
#include "analysis/reference_points.h"
#include "analysis/referentie_form.h"
#include "analysis/vergelijk_form.h"
#include "analysis/setup_prot_form.h"
#include "core/multi_view.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "core/window_registry.h"

namespace vantrel {

namespace {

// Runs one step of closing the view's other windows; a window that fails to
// close does not keep the protocol window from going on.
template <class F>
void Swallowing(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

void DestroyWindow(const std::shared_ptr<ModelessWindow>& window) {
  if (window) window->Destroy();
}

// The protocol window's detection: points the recording refuses to store are
// reported and kept in memory, and the window goes on to measure with them
// (the activation would otherwise stop with its fields empty).
void DetectForProtocol(AppState& state) {
  try {
    DetectReferencePoints(state);
  } catch (const PlatformError& e) {
    ShowErrorMessage(e.Message());
  }
}

// The protocol window of the multi-window view, wired to the view's viewer
// and rhythm strip. It works on the recording the view was opened on: a
// write into it (the confirmation, the comparator's closing step, reference
// points found at activation) first makes that recording the loaded file
// again.
std::shared_ptr<ModelessWindow> OpenMultiViewProtocol(AppState& state) {
  const std::weak_ptr<MultiView> link = state.multiView;
  ProtocolServices services;
  services.detectReferencePoints = [link](AppState& s) {
    if (const auto view = link.lock()) {
      WithMultiViewRecording(s, *view, [&s] { DetectForProtocol(s); });
    } else {
      DetectForProtocol(s);
    }
  };
  services.confirm = [link, &state](TProtocolForm& form) {
    const auto view = link.lock();
    if (view) PointAtMultiViewRecording(state, *view);
    form.Confirm();
    if (!view) return;
    // The viewer keeps this record for comparison and goes, then the strip.
    Swallowing([&] {
      if (view->setComparison) view->setComparison(false);
      if (view->viewerOk) view->viewerOk();
      DestroyWindow(view->viewer);
    });
    Swallowing([&] { DestroyWindow(view->rhythm); });
  };
  services.closeNeighbours = [link] {
    const auto view = link.lock();
    if (!view) return;
    Swallowing([&] { DestroyWindow(view->viewer); });
    Swallowing([&] { DestroyWindow(view->rhythm); });
  };
  services.pointAtRecording = [link](AppState& s) {
    if (const auto view = link.lock()) PointAtMultiViewRecording(s, *view);
  };
  services.repaintViewer = [link] {
    if (const auto view = link.lock(); view && view->repaintViewer) view->repaintViewer();
  };
  services.showComparison = [link] {
    const auto view = link.lock();
    if (!view || !view->viewer || !view->viewer->Visible()) return;
    if (view->setComparison) view->setComparison(true);
    if (view->repaintViewer) view->repaintViewer();
  };
  auto handle = ShowMultiViewProtocolWindow(state, services);
  if (const auto view = link.lock()) {
    std::weak_ptr<OwnedForm<TProtocolForm>> window = handle;
    view->writeReportText = [window] {
      if (const auto w = window.lock(); w && w->Visible()) w->Form()->InvisibleButtonClick();
    };
  }
  return handle;
}

}  // namespace

void RegisterAnalysisWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::ReferenceEditor, [](AppState& state) { ShowReferenceEditor(state); });
  registry.Register(CommandWindow::ProtocolEditor,
                    [](AppState& state) { OpenSetupProtForm(state, SetupProtOrigin::MainWindow); });
  // The protocol window finds the reference points of a record that has none.
  ProtocolServices protocol;
  protocol.confirm = [](TProtocolForm& form) { form.Confirm(); };
  protocol.detectReferencePoints = &DetectForProtocol;
  registry.Register(CommandWindow::ProtocolWindow,
                    [protocol](AppState& state) { OpenProtocolWindow(state, ProtocolMode::Interactive, protocol); });
  registry.RegisterModeless(CommandWindow::ProtocolWindow, &OpenMultiViewProtocol);
  registry.Register(CommandWindow::Comparator,
                    [](AppState& state) { OpenComparatorWindow(state, ComparatorOrigin::MainWindow); });
  registry.Register(CommandWindow::AutomaticProtocol,
                    [protocol](AppState& state) { OpenProtocolWindow(state, ProtocolMode::Automatic, protocol); });
  registry.Register(CommandWindow::SelectionDesigner, [](AppState& state) { OpenDesignerForm(state); });
  registry.Register(CommandWindow::StatisticsRun, [](AppState& state) { OpenStatisticsForm(state); });
  registry.Register(CommandWindow::ComparatorCalibration, [](AppState& state) { OpenNewVergelijkForm(state); });
}

}  // namespace vantrel
