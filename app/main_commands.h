#pragma once
// The one place where the main window calls the windows of other files:
// every menu item, tool button and start-up step whose window lives outside
// the main window goes through RunMainCommand or RunMainWindowCall.
//
// A command is a flow: load the selected recording (by the command's load
// rule), prepare, open its window(s), then what follows the window. Windows
// are opened only through the program's window registry (state.windows,
// core/window_registry.h); a window no subsystem has registered yet ends the
// flow that reaches it.

#include <functional>

#include <QString>

#include "core/app_state.h"
#include "app/main_menu_table.h"
#include "app/main_window_host.h"
#include "core/window_registry.h"

namespace vantrel {

// Calls of the main window that are not menu commands.
enum class MainWindowCall {
  UserForm,     // the user window at creation (TUserForm, shown modally)
  Invisible,    // closes the multi-window view (a click on the main window)
  PrintSpeedButtonClick,  // the print button: protocol, then the layout chooser
  Button2Click,  // the hidden filter-test button
  Button1Click,  // the hidden comparator-calibration button
  Button3Click,  // the hidden button: largest step of lead II
  SpeedButton3Click,  // the hidden button that starts the parallel-port program
  AdvancedSpeedButtonClick,  // the "Advanced" button that starts the main program
};

// Whether the program's main window has the control that makes `call`
// (the hidden buttons, the "Advanced" button); the dispatcher runs no other.
bool ProgramHasCall(Build build, MainWindowCall call);

const char* MainWindowCallName(MainWindowCall call);

void RunMainCommand(MainCommand command, AppState& state, MainWindowHost& window);
void RunMainWindowCall(MainWindowCall call, AppState& state, MainWindowHost& window);

// What a command does when the main window's loader finds nothing to load
// (the index is empty: "No ecg found").
enum class LoadRule {
  None,     // the command does not load
  Stops,    // the command ends after the message
  Ignores,  // the command goes on with whatever the buffers hold
  Own,      // the command's own rules decide (delete, export, import)
};

const char* LoadRuleName(LoadRule rule);
LoadRule LoadRuleOf(MainCommand command);
// The print tool button's layout chooser loads twice, whatever the result.
inline constexpr LoadRule kPrintSpeedButtonLoadRule = LoadRule::Ignores;

// Sees the handler name ("SetupClick", "UserForm", ...) of every call that
// goes through the dispatcher, before it runs. Tests use it to check which
// windows a step opens; nullptr removes it.
using MainDispatchObserver = std::function<void(const QString& handlerName)>;
void SetMainDispatchObserver(MainDispatchObserver observer);

}  // namespace vantrel
