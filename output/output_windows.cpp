/*
 * Maps each output command to a function that opens its window, for the program's window registry.
 * The four one-page print windows go through OpenPrintWindow, which places each one and shows it
 * modally. The two long-recording print windows and the layout chooser go through
 * OpenLocalisedWindow with their own text table. The PDF windows use their own Show functions.
 * Each opener returns only after its modal window has closed.
 */
#include "output/output_windows.h"

#include "output/pdf1_form.h"
#include "output/pdf_form.h"
#include "output/pr_av_ecg_form.h"
#include "output/print_pdf_average_form.h"
#include "output/print_pdf_condens_form.h"
#include "output/print12_form.h"
#include "output/print6_form.h"
#include "output/print_average_form.h"
#include "output/print_condens_form.h"
#include "output/print_form.h"
#include "output/print_texts.h"
#include "output/selection_form.h"
#include "platform/apply_localisation.h"
#include "platform/form.h"
#include "platform/screen.h"

namespace vantrel {

namespace {

// Creates the print window, shows it modally (it prints and closes itself)
// and frees it.
template <class Window>
void OpenPrintWindow(AppState& state) {
  auto form = CreateForm<Window>(state);
  // Print windows are placed on screen before they are shown; no text table is applied to them
  // here.
  PlacePrintWindow(*form);
  form->ShowModal();
}

// Creates the window, gives it its texts, shows it modally and frees it.
template <class Window>
void OpenLocalisedWindow(AppState& state, WindowTextsFunction texts) {
  auto form = CreateForm<Window>(state);
  // The texts are resolved for the current screen size before the window is shown, so it opens
  // already localised.
  ApplyLocalisation(*form, RunningTexts(state, texts, ScreenWidth(), ScreenHeight()));
  form->ShowModal();
}

}  // namespace

void RegisterOutputWindows(WindowRegistry& registry) {
  registry.Register(CommandWindow::PrintPage27, &OpenPrintWindow<TPrintForm>);
  registry.Register(CommandWindow::PrintPage5, &OpenPrintWindow<TPrintForm6>);
  registry.Register(CommandWindow::PrintPage10, &OpenPrintWindow<TPrintForm12>);
  registry.Register(CommandWindow::PrintAverageEcg, &OpenPrintWindow<TPrAvEcgForm>);
  // Both long-print windows share LongPrintFormTexts; the lambda binds the text table, because the
  // registry stores a function of the state alone.
  registry.Register(CommandWindow::PrintAverage,
                    [](AppState& state) { OpenLocalisedWindow<TPrintAverage>(state, &LongPrintFormTexts); });
  registry.Register(CommandWindow::PrintCondens,
                    [](AppState& state) { OpenLocalisedWindow<TPrintCondens>(state, &LongPrintFormTexts); });
  registry.Register(CommandWindow::LayoutChooser,
                    [](AppState& state) { OpenLocalisedWindow<TSelectionForm>(state, &SelectionFormTexts); });
  registry.Register(CommandWindow::PdfPage5, [](AppState& state) { ShowPdfForm(state); });
  registry.Register(CommandWindow::PdfPage25, [](AppState& state) { ShowPdfForm1(state); });
  registry.Register(CommandWindow::PdfCondens, [](AppState& state) { ShowPrintPdfCondens(state); });
  registry.Register(CommandWindow::PdfAverage, [](AppState& state) { ShowPrintPdfAverage(state); });
}

}  // namespace vantrel
