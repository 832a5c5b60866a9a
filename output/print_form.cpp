/*
 * Prints the 2.7-second page: Afdrukken shows the busy texts, runs the print job feeding the
 * progress bar, then shows ready.
 */
#include "output/print_form.h"

#include "output/print_page27.h"
#include "output/print_texts.h"
#include "platform/printers.h"

namespace vantrel {

TPrintForm::TPrintForm(AppState& state, QWidget* parent) : TPrintProgressForm(state, "TPrintForm", {}, parent) {}

void TPrintForm::Afdrukken() {
  ShowBusy(&PrintFormTexts);
  PrintEcgPage27(state_, Printers(), ProgressSetter());
  ShowReady();
}

}  // namespace vantrel
