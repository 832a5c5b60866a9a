#pragma once
// The one place where the main window calls the windows of other files:
// every menu item, tool button and start-up step whose window lives outside
// the main window goes through RunMainCommand or RunMainWindowCall. A window
// that arrives adds its call here; until then the command does nothing.

#include <functional>

#include <QString>

#include "shell/app_state.h"
#include "shell/main_menu_table.h"

namespace vantrel {

class TTERMINAL;

// Calls of the main window that are not menu commands.
enum class MainWindowCall {
  UserForm,     // the user window at creation (TUserForm, shown modally)
  Invisible,    // closes the multi-window view (a click on the main window)
  EcgList2Click,  // a click on the statistics grid
  PrintSpeedButtonClick,  // the print button: protocol, then the layout chooser
};

const char* MainWindowCallName(MainWindowCall call);

void RunMainCommand(MainCommand command, AppState& state, TTERMINAL& window);
void RunMainWindowCall(MainWindowCall call, AppState& state, TTERMINAL& window);

// Sees the handler name ("SetupClick", "UserForm", ...) of every call that
// goes through the dispatcher, before it runs. Tests use it to check which
// windows a step opens; nullptr removes it.
using MainDispatchObserver = std::function<void(const QString& handlerName)>;
void SetMainDispatchObserver(MainDispatchObserver observer);

}  // namespace vantrel
