#include "shell/main_commands.h"

namespace vantrel {
namespace {

MainDispatchObserver& Observer() {
  static MainDispatchObserver observer;
  return observer;
}

}  // namespace

const char* MainWindowCallName(MainWindowCall call) {
  switch (call) {
    case MainWindowCall::UserForm: return "UserForm";
    case MainWindowCall::Invisible: return "Invisible";
    case MainWindowCall::EcgList2Click: return "EcgList2Click";
    case MainWindowCall::PrintSpeedButtonClick: return "PrintSpeedButtonClick";
  }
  return "";
}

void SetMainDispatchObserver(MainDispatchObserver observer) { Observer() = std::move(observer); }

void RunMainCommand(MainCommand command, AppState& state, TTERMINAL& window) {
  (void)state;
  (void)window;
  if (Observer()) Observer()(QString::fromLatin1(MainCommandName(command)));
  switch (command) {
    // Reindex and Quit are the main window's own (TTERMINAL); every other
    // command opens a window of its own file, added here as it arrives.
    default:
      break;
  }
}

void RunMainWindowCall(MainWindowCall call, AppState& state, TTERMINAL& window) {
  (void)state;
  (void)window;
  if (Observer()) Observer()(QString::fromLatin1(MainWindowCallName(call)));
  switch (call) {
    case MainWindowCall::UserForm:       // the user window
    case MainWindowCall::Invisible:      // the multi-window view
    case MainWindowCall::EcgList2Click:  // population statistics
    case MainWindowCall::PrintSpeedButtonClick:  // the print layout chooser
      break;
  }
}

}  // namespace vantrel
