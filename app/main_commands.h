#pragma once
// The one place where the main window calls the windows of other files:
// every menu item, tool button and start-up step whose window lives outside
// the main window goes through RunMainCommand or RunMainWindowCall.
//
// A command is a flow: load the selected recording (by the command's load
// rule), prepare, open its window(s), then what follows the window. Windows
// are opened only through the window table of main_commands.cpp; a window
// that has not arrived yet has no opener there, and a flow that reaches it
// ends at that point. A window that arrives adds its opener to that table.

#include <functional>

#include <QString>

#include "core/app_state.h"
#include "app/main_menu_table.h"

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

// The windows the commands open.
enum class CommandWindow {
  PatientWindow,      // TNaamForm
  RecordingWindow,    // TOpnameForm
  ReferenceEditor,    // TReferentieForm
  ProtocolWindow,     // TProtocolForm, interactive
  AutomaticProtocol,  // TProtocolForm, confirming itself after one tick
  Viewer,             // TViewForm, full screen
  VectorLoops,        // TVectorForm
  Comparator,         // TVergelijkForm
  PrintPage27,        // TPrintForm
  PrintPage5,         // TPrintForm6
  PrintAverage,       // TPrintAverage
  PrintCondens,       // TPrintCondens
  PdfPage5,           // TPDFForm
  PdfPage25,          // TPDFForm1
  PdfCondens,         // TPrintPDFCondens
  LayoutChooser,      // TSelectionForm
  Upload,             // TPUTPRO
  InterfaceDialog,    // TInterfaceForm
};

// The window's class name ("TViewForm"); the automatic protocol is
// "TProtocolForm (automatic)".
const char* CommandWindowName(CommandWindow window);
// Whether the window exists in this program yet (has an opener).
bool CommandWindowAvailable(CommandWindow window);

// Sees the handler name ("SetupClick", "UserForm", ...) of every call that
// goes through the dispatcher, before it runs. Tests use it to check which
// windows a step opens; nullptr removes it.
using MainDispatchObserver = std::function<void(const QString& handlerName)>;
void SetMainDispatchObserver(MainDispatchObserver observer);

// Sees every window a command flow reaches, before it opens. Returning true
// lets the window open as usual (a flow that reaches a window without an
// opener ends there); returning false stands in for the window: it counts
// as shown and closed at once and the flow goes on. nullptr removes it.
using CommandWindowObserver = std::function<bool(CommandWindow window)>;
void SetCommandWindowObserver(CommandWindowObserver observer);

// The comparator's heart-rate rule: below 30 counts as 30, above 300 as 72.
int ComparatorHeartRate(int heartRate);

}  // namespace vantrel
