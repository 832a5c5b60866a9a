#include "analysis/analysis_windows.h"

#include "analysis/protocol_form.h"

namespace vantrel {

void RegisterAnalysisWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::ProtocolWindow,
                    [](AppState& state) { OpenProtocolWindow(state, ProtocolMode::Interactive); });
  registry.Register(CommandWindow::AutomaticProtocol,
                    [](AppState& state) { OpenProtocolWindow(state, ProtocolMode::Automatic); });
}

}  // namespace vantrel
