#pragma once
// The windows the command flows open, by what they are for. Each subsystem
// registers the windows it provides (an opener per CommandWindow); a program
// may register its own window over a shared one. Flows and windows open
// other windows only through here, so no window depends on another
// subsystem's window.

#include <functional>
#include <map>
#include <memory>

#include "platform/modeless_window.h"

namespace vantrel {

struct AppState;

enum class CommandWindow {
  PatientWindow,      // TNaamForm
  RecordingWindow,    // TOpnameForm
  ParallelRecordingWindow,  // TParOpnameForm, the parallel-port recorder
  ReferenceEditor,    // TReferentieForm
  ProtocolWindow,     // TProtocolForm, interactive
  AutomaticProtocol,  // TProtocolForm, confirming itself after one tick
  Viewer,             // TViewForm, full screen
  VectorLoops,        // TVectorForm
  Comparator,         // TVergelijkForm
  PrintPage27,        // TPrintForm
  PrintPage5,         // TPrintForm6
  PrintPage10,        // TPrintForm12
  PrintAverageEcg,    // TPrAvEcgForm
  PrintAverage,       // TPrintAverage
  PrintCondens,       // TPrintCondens
  PdfPage5,           // TPDFForm
  PdfPage25,          // TPDFForm1
  PdfCondens,         // TPrintPDFCondens
  PdfAverage,         // TPrintPDFAverage
  LayoutChooser,      // TSelectionForm
  Upload,             // TPUTPRO
  InterfaceDialog,    // TInterfaceForm
  SetupWindow,        // TSetupForm
  UserDialog,         // TUserForm
  DirectoryDialog,    // TDirForm, the work directory
  ComparatorDirectoryDialog,  // TDirForm, the comparator's library
  LanguageDialog,     // TTaalForm
  ComportDialog,      // TComportForm
  PrinterDialog,      // TNewPrinterSetupForm
  FilterTest,         // TNewfilterForm
  ProtocolEditor,     // TSetupProtForm, the conclusion-protocol editor
  Extract,            // TExtractForm, the current record as a recording of its own
  SelectionDesigner,  // TDesignerForm, the statistics' selection
  StatisticsRun,      // TStatisticsForm, the statistics' walk with its progress
  ComparatorCalibration,  // TNewVergelijkForm
  RhythmStrip,        // TRythmeForm (the multi-window view only)
  HelpDocument,       // the help page of the language in force, shown by the desktop
};

// The window's class name ("TViewForm"); the automatic protocol is
// "TProtocolForm (automatic)".
const char* CommandWindowName(CommandWindow window);

// Creates the window, places and localises it, shows it modally and frees
// it (also when a handler inside it fails).
using WindowOpener = std::function<void(AppState&)>;

// The non-modal opening of a window (the multi-window view): creates the
// window, places and localises it, shows it and returns its handle; the
// caller keeps the window alive by holding the handle. A window may have
// both openings.
using ModelessOpener = std::function<std::shared_ptr<ModelessWindow>(AppState&)>;

class WindowRegistry {
 public:
  // A later registration of the same window replaces the earlier one.
  void Register(CommandWindow window, WindowOpener opener);
  void RegisterModeless(CommandWindow window, ModelessOpener opener);
  // A program without the window: its flows end where they would open it.
  void Unregister(CommandWindow window);
  bool Has(CommandWindow window) const;
  bool HasModeless(CommandWindow window) const;
  bool Empty() const;
  // Runs the window's opener; false when none is registered.
  bool Open(CommandWindow window, AppState& state) const;
  // Runs the window's non-modal opener; nullptr when none is registered.
  std::shared_ptr<ModelessWindow> OpenModeless(CommandWindow window, AppState& state) const;

 private:
  std::map<CommandWindow, WindowOpener> openers_;
  std::map<CommandWindow, ModelessOpener> modelessOpeners_;
};

// Sees every window opened through OpenCommandWindow or
// OpenModelessCommandWindow, before it opens.
// Returning true lets the window open as usual; returning false stands in
// for it: it counts as shown and closed at once. nullptr removes it.
using CommandWindowObserver = std::function<bool(CommandWindow window)>;
void SetCommandWindowObserver(CommandWindowObserver observer);

// Opens `window` from the state's registry. False when the flow must end
// here: this program has no such window (yet).
bool OpenCommandWindow(AppState& state, CommandWindow window);

// Opens `window` non-modally from the state's registry and returns its
// handle; nullptr when this program has no such window or the observer
// stood in for it.
std::shared_ptr<ModelessWindow> OpenModelessCommandWindow(AppState& state, CommandWindow window);

}  // namespace vantrel
