/*
 * Prints the 5-second page: Afdrukken shows the busy texts, runs the print job feeding the
 * window's progress bar, then shows ready.
 */
#include "output/print6_form.h"

#include "output/print_page5.h"
#include "output/print_texts.h"
#include "platform/printers.h"

namespace vantrel {

TPrintForm6::TPrintForm6(AppState& state, QWidget* parent) : TPrintProgressForm(state, "TPrintForm6", {}, parent) {}

void TPrintForm6::Afdrukken() {
  ShowBusy(&PrintForm6Texts);
  PrintEcgPage5(state_, Printers(), ProgressSetter());
  ShowReady();
}

}  // namespace vantrel
