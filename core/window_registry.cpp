/*
 * Keeps a modal and a non-modal opener per CommandWindow in two separate maps, so a window may
 * have either or both, and gives the command flows their way in through the registry held in
 * AppState. OpenCommandWindow and OpenModelessCommandWindow first ask the process-wide observer,
 * if one is set, and a false answer means the registry is never consulted. Open and OpenModeless
 * look the window up, report a missing or empty opener as false or nullptr, and call a copy of the
 * opener they found.
 */
#include "core/window_registry.h"

#include "core/app_state.h"

namespace vantrel {

namespace {

// A function-local static, built on first use and shared by every registry and state in the
// process; an empty function means no observer is set.
CommandWindowObserver& WindowObserver() {
  static CommandWindowObserver observer;
  return observer;
}

}  // namespace

const char* CommandWindowName(CommandWindow window) {
  using W = CommandWindow;
  switch (window) {
    case W::PatientWindow: return "TNaamForm";
    case W::RecordingWindow: return "TOpnameForm";
    case W::ParallelRecordingWindow: return "TParOpnameForm";
    case W::ReferenceEditor: return "TReferentieForm";
    case W::ProtocolWindow: return "TProtocolForm";
    case W::AutomaticProtocol: return "TProtocolForm (automatic)";
    case W::Viewer: return "TViewForm";
    case W::VectorLoops: return "TVectorForm";
    case W::Comparator: return "TVergelijkForm";
    case W::PrintPage27: return "TPrintForm";
    case W::PrintPage5: return "TPrintForm6";
    case W::PrintPage10: return "TPrintForm12";
    case W::PrintAverageEcg: return "TPrAvEcgForm";
    case W::PrintAverage: return "TPrintAverage";
    case W::PrintCondens: return "TPrintCondens";
    case W::PdfPage5: return "TPDFForm";
    case W::PdfPage25: return "TPDFForm1";
    case W::PdfCondens: return "TPrintPDFCondens";
    case W::PdfAverage: return "TPrintPDFAverage";
    case W::LayoutChooser: return "TSelectionForm";
    case W::Upload: return "TPUTPRO";
    case W::InterfaceDialog: return "TInterfaceForm";
    case W::SetupWindow: return "TSetupForm";
    case W::UserDialog: return "TUserForm";
    case W::DirectoryDialog: return "TDirForm";
    case W::ComparatorDirectoryDialog: return "TDirForm (comparator)";
    case W::LanguageDialog: return "TTaalForm";
    case W::ComportDialog: return "TComportForm";
    case W::PrinterDialog: return "TNewPrinterSetupForm";
    case W::FilterTest: return "TNewfilterForm";
    case W::ProtocolEditor: return "TSetupProtForm";
    case W::Extract: return "TExtractForm";
    case W::SelectionDesigner: return "TDesignerForm";
    case W::StatisticsRun: return "TStatisticsForm";
    case W::ComparatorCalibration: return "TNewVergelijkForm";
    case W::RhythmStrip: return "TRythmeForm";
    case W::HelpDocument: return "Help";
  }
  // Reached only for a value outside the enumerators, such as one cast from an out-of-range
  // integer, since the switch names every enumerator.
  return "";
}

// operator[] inserts or overwrites, so a second registration replaces the first; an empty opener
// can be stored and then counts as absent in Has and Open.
void WindowRegistry::Register(CommandWindow window, WindowOpener opener) { openers_[window] = std::move(opener); }

void WindowRegistry::RegisterModeless(CommandWindow window, ModelessOpener opener) {
  modelessOpeners_[window] = std::move(opener);
}

// Removes both openings at once; erasing a window that was never registered does nothing.
void WindowRegistry::Unregister(CommandWindow window) {
  openers_.erase(window);
  modelessOpeners_.erase(window);
}

bool WindowRegistry::Empty() const { return openers_.empty() && modelessOpeners_.empty(); }

bool WindowRegistry::HasModeless(CommandWindow window) const {
  const auto it = modelessOpeners_.find(window);
  // A stored but empty function counts as not registered, the same rule Has and OpenModeless
  // apply.
  return it != modelessOpeners_.end() && static_cast<bool>(it->second);
}

std::shared_ptr<ModelessWindow> WindowRegistry::OpenModeless(CommandWindow window, AppState& state) const {
  const auto it = modelessOpeners_.find(window);
  if (it == modelessOpeners_.end() || !it->second) return nullptr;
  // Copied before the call for the same reason as in Open.
  const ModelessOpener opener = it->second;
  return opener(state);
}

bool WindowRegistry::Has(CommandWindow window) const {
  const auto it = openers_.find(window);
  return it != openers_.end() && static_cast<bool>(it->second);
}

bool WindowRegistry::Open(CommandWindow window, AppState& state) const {
  const auto it = openers_.find(window);
  if (it == openers_.end() || !it->second) return false;
  // A copy: the opener may outlive a registry replaced while its window is shown.
  const WindowOpener opener = it->second;
  opener(state);
  return true;
}

void SetCommandWindowObserver(CommandWindowObserver observer) { WindowObserver() = std::move(observer); }

bool OpenCommandWindow(AppState& state, CommandWindow window) {
  // An observer that returns false makes the window count as shown and closed, so true is returned
  // and the flow goes on without touching the registry; otherwise the result is whether the
  // state's registry had an opener.
  if (WindowObserver() && !WindowObserver()(window)) return true;
  return state.windows.Open(window, state);
}

std::shared_ptr<ModelessWindow> OpenModelessCommandWindow(AppState& state, CommandWindow window) {
  // Unlike the modal path, a declined window gives nullptr, the same result as a window with no
  // non-modal opener, so callers cannot tell the two apart.
  if (WindowObserver() && !WindowObserver()(window)) return nullptr;
  return state.windows.OpenModeless(window, state);
}

}  // namespace vantrel
