#include "output/output_windows.h"

#include "output/print_form.h"
#include "platform/form.h"

namespace vantrel {

namespace {

// Creates the print window, shows it modally (it prints and closes itself)
// and frees it.
template <class Window>
void OpenPrintWindow(AppState& state) {
  auto form = CreateForm<Window>(state);
  PlacePrintWindow(*form);
  form->ShowModal();
}

}  // namespace

void RegisterOutputWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::PrintPage27, &OpenPrintWindow<TPrintForm>);
}

}  // namespace vantrel
