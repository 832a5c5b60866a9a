#pragma once
// TPrintCondens: prints the rhythm lead of a long recording in condensed form
// (output/print_long_pages.h), the whole recording or one part of 5 minutes
// chosen in its part list.

#include "output/long_print_form.h"

namespace vantrel {

class TPrintCondens : public TLongPrintForm {
  Q_OBJECT

 public:
  explicit TPrintCondens(AppState& state, QWidget* parent = nullptr);
};

}  // namespace vantrel
