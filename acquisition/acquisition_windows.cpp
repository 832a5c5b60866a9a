#include "acquisition/acquisition_windows.h"

#include "acquisition/opname_form.h"
#include "platform/message_pump.h"

namespace vantrel {

void RegisterAcquisitionWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::RecordingWindow, [](AppState& state) {
    TOpnameForm form(state);
    LocaliseOpnameForm(form, state);
    Sleep(10);
    form.ShowModal();
  });
}

}  // namespace vantrel
