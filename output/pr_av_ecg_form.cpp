#include "output/pr_av_ecg_form.h"

#include "output/print_average_page.h"
#include "output/print_texts.h"
#include "platform/printers.h"

namespace vantrel {

TPrAvEcgForm::TPrAvEcgForm(AppState& state, QWidget* parent) : TPrintProgressForm(state, "TPrAvEcgForm", parent) {}

void TPrAvEcgForm::Afdrukken() {
  ShowBusy(&PrintFormTexts);
  PrintAverageEcgPage(state_, Printers(), ProgressSetter());
  ShowReady();
}

}  // namespace vantrel
