#pragma once
// TPrintForm6: prints the 5-second page (output/print_page5.h) on the
// selected printer as soon as it is shown, then closes itself.

#include "output/print_progress_form.h"

namespace vantrel {

class TPrintForm6 : public TPrintProgressForm {
  Q_OBJECT

 public:
  explicit TPrintForm6(AppState& state, QWidget* parent = nullptr);
  void Afdrukken() override;
};

}  // namespace vantrel
