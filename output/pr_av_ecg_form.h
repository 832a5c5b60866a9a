#pragma once
// TPrAvEcgForm: prints the averaged-ECG page (output/print_average_page.h)
// on the selected printer as soon as it is shown, then closes itself.

#include "output/print_progress_form.h"

namespace vantrel {

class TPrAvEcgForm : public TPrintProgressForm {
  Q_OBJECT

 public:
  explicit TPrAvEcgForm(AppState& state, QWidget* parent = nullptr);
  void Afdrukken() override;
};

}  // namespace vantrel
