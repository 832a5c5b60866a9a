#pragma once
// TPDFForm ("PDF"): writes the current record as the one-page 5-second PDF
// layout (output/pdf_page5.h).

#include "output/pdf_page_form.h"

namespace vantrel {

class TPDFForm : public TPdfPageForm {
  Q_OBJECT
 public:
  explicit TPDFForm(AppState& state, QWidget* parent = nullptr);
};

// The main window's and the viewer's "PDF 5 sec": create, localise, show
// modally.
void ShowPdfForm(AppState& state);

}  // namespace vantrel
