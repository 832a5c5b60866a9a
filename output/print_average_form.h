#pragma once
// TPrintAverage: prints the averaged beats of a long recording
// (output/print_long_pages.h), the whole recording or one part of 8 minutes
// chosen in its part list.

#include "output/long_print_form.h"

namespace vantrel {

class TPrintAverage : public TLongPrintForm {
  Q_OBJECT

 public:
  explicit TPrintAverage(AppState& state, QWidget* parent = nullptr);
};

}  // namespace vantrel
