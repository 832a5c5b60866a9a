#pragma once
// TPrintForm: prints the 2.7-second page (output/print_page27.h) on the
// selected printer as soon as it is shown, then closes itself.

#include "output/print_progress_form.h"

namespace vantrel {

class TPrintForm : public TPrintProgressForm {
  Q_OBJECT

 public:
  explicit TPrintForm(AppState& state, QWidget* parent = nullptr);
  void Afdrukken() override;
};

}  // namespace vantrel
