#include "output/pr_av_ecg_form.h"

#include "output/print_average_page.h"
#include "output/print_texts.h"
#include "platform/printers.h"
#include "core/program_profile.h"

namespace vantrel {

namespace {

// The parallel-port program's window: laid out for a larger screen font, no
// hidden button and no closing timer (a failed job closes it all the same).
PrintWindowDesign AveragedWindowDesign(const AppState& state) {
  PrintWindowDesign design;
  if (!state.Profile().printing.averagedWindowWithoutTimer) return design;
  design.client = {447, 167};
  design.panel = {39, 20, 366, 50};
  design.progress = {39, 108, 366, 31};
  design.fontPixelHeight = 14;
  design.closeButtonAndTimer = false;
  return design;
}

}  // namespace

TPrAvEcgForm::TPrAvEcgForm(AppState& state, QWidget* parent)
    : TPrintProgressForm(state, "TPrAvEcgForm", AveragedWindowDesign(state), parent) {}

void TPrAvEcgForm::Afdrukken() {
  ShowBusy(&PrintFormTexts);
  PrintAverageEcgPage(state_, Printers(), ProgressSetter());
  ShowReady();
}

}  // namespace vantrel
