/*
 * Registers the display subsystem's four modal windows (viewer, vector loops, filter test and
 * extract), each as a lambda passing the state to that window's open function; none gets a
 * non-modal opener here.
 */
#include "display/display_windows.h"

#include "display/extract_form.h"
#include "display/newfilter_form.h"
#include "display/vector_form.h"
#include "display/view_form.h"

namespace vantrel {

void RegisterDisplayWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::Viewer, [](AppState& state) { OpenViewer(state); });
  registry.Register(CommandWindow::VectorLoops, [](AppState& state) { OpenVectorForm(state); });
  registry.Register(CommandWindow::FilterTest, [](AppState& state) { OpenNewfilterForm(state); });
  registry.Register(CommandWindow::Extract, [](AppState& state) { ShowExtractWindow(state); });
}

}  // namespace vantrel
