#include "acquisition/acquisition_windows.h"

#include "acquisition/opname_form.h"
#include "acquisition/par_opname_form.h"
#include "platform/screen.h"
#include "platform/message_pump.h"
#include "core/window_registry.h"

namespace vantrel {

void RegisterAcquisitionWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::RecordingWindow, &ShowRecordingWindow);
  // Only a program that records from the parallel port opens it (the
  // new-recording flow asks the profile). Creating it claims the port; when
  // that fails the error ends the flow.
  registry.Register(CommandWindow::ParallelRecordingWindow, [](AppState& state) {
    TParOpnameForm form(state);
    form.SetBounds(0, 0, ScreenWidth(), ScreenHeight());
    form.ShowModal();
  });
}

}  // namespace vantrel
