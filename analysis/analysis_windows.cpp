#include "analysis/analysis_windows.h"

#include "analysis/designer_form.h"
#include "analysis/new_vergelijk_form.h"
#include "analysis/protocol_form.h"
#include "analysis/statistics_form.h"
#include "analysis/reference_points.h"
#include "analysis/referentie_form.h"
#include "analysis/vergelijk_form.h"
#include "analysis/setup_prot_form.h"

namespace vantrel {

void RegisterAnalysisWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::ReferenceEditor, [](AppState& state) { ShowReferenceEditor(state); });
  registry.Register(CommandWindow::ProtocolEditor,
                    [](AppState& state) { OpenSetupProtForm(state, SetupProtOrigin::MainWindow); });
  // The protocol window finds the reference points of a record that has none.
  ProtocolServices protocol;
  protocol.confirm = [](TProtocolForm& form) { form.Confirm(); };
  protocol.detectReferencePoints = [](AppState& state) { DetectReferencePoints(state); };
  registry.Register(CommandWindow::ProtocolWindow,
                    [protocol](AppState& state) { OpenProtocolWindow(state, ProtocolMode::Interactive, protocol); });
  registry.Register(CommandWindow::Comparator,
                    [](AppState& state) { OpenComparatorWindow(state, ComparatorOrigin::MainWindow); });
  registry.Register(CommandWindow::AutomaticProtocol,
                    [protocol](AppState& state) { OpenProtocolWindow(state, ProtocolMode::Automatic, protocol); });
  registry.Register(CommandWindow::SelectionDesigner, [](AppState& state) { OpenDesignerForm(state); });
  registry.Register(CommandWindow::StatisticsRun, [](AppState& state) { OpenStatisticsForm(state); });
  registry.Register(CommandWindow::ComparatorCalibration, [](AppState& state) { OpenNewVergelijkForm(state); });
}

}  // namespace vantrel
