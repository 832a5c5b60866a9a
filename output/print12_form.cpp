/*
 * Prints the two 10-second pages: Afdrukken shows the busy texts, runs the print job feeding the
 * window's progress bar, then shows ready.
 */
#include "output/print12_form.h"

#include "output/print_page10.h"
#include "output/print_texts.h"
#include "platform/printers.h"

namespace vantrel {

TPrintForm12::TPrintForm12(AppState& state, QWidget* parent) : TPrintProgressForm(state, "TPrintForm12", {}, parent) {}

void TPrintForm12::Afdrukken() {
  ShowBusy(&PrintFormTexts);
  PrintEcgPages10(state_, Printers(), ProgressSetter());
  ShowReady();
}

}  // namespace vantrel
