/*
 * Links each setup command to the function that opens its window. The registry later calls the
 * registered lambda with the application state.
 */
#include "setup/setup_windows.h"

#include "setup/comport_form.h"
#include "setup/dir_form.h"
#include "setup/new_printer_setup_form.h"
#include "setup/put_pro_form.h"
#include "setup/setup_form.h"
#include "setup/taal_form.h"
#include "setup/user_form.h"

namespace vantrel {

void RegisterSetupWindows(WindowRegistry& registry) {
  using W = CommandWindow;
  registry.Register(W::SetupWindow, [](AppState& state) { ShowSetupWindow(state); });
  registry.Register(W::UserDialog, [](AppState& state) { ShowUserWindow(state); });
  // The directory dialog and the comparator directory dialog share one window, and the flag
  // selects between them.
  registry.Register(W::DirectoryDialog, [](AppState& state) { ShowDirectoryWindow(state, false); });
  registry.Register(W::ComparatorDirectoryDialog, [](AppState& state) { ShowDirectoryWindow(state, true); });
  registry.Register(W::LanguageDialog, [](AppState& state) { ShowLanguageWindow(state); });
  registry.Register(W::ComportDialog, [](AppState& state) { ShowComportWindow(state); });
  registry.Register(W::PrinterDialog, [](AppState& state) { ShowPrinterWindow(state); });
  registry.Register(W::Upload, [](AppState& state) { ShowUploadWindow(state); });
}

}  // namespace vantrel
