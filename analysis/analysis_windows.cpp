#include "analysis/analysis_windows.h"

#include "analysis/referentie_form.h"

namespace vantrel {

void RegisterAnalysisWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::ReferenceEditor, [](AppState& state) { ShowReferenceEditor(state); });
}

}  // namespace vantrel
