#pragma once
// TPrintForm12: prints the two 10-second pages (output/print_page10.h) on
// the selected printer as soon as it is shown, then closes itself.

#include "output/print_progress_form.h"

namespace vantrel {

class TPrintForm12 : public TPrintProgressForm {
  Q_OBJECT

 public:
  explicit TPrintForm12(AppState& state, QWidget* parent = nullptr);
  void Afdrukken() override;
};

}  // namespace vantrel
