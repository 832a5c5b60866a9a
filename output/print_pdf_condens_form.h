#pragma once
// TPrintPDFCondens ("Print PDF Condens"): one lead of a long recording,
// chosen in its "Lead" group, in condensed form into a PDF file
// (output/pdf_long_pages.h), the whole recording or one 5-minute part.

#include "output/long_pdf_form.h"

namespace vantrel {

class TPrintPDFCondens : public TLongPdfForm {
  Q_OBJECT
 public:
  explicit TPrintPDFCondens(AppState& state, QWidget* parent = nullptr);

  RadioGroup* RadioGroup1;  // Lead: I .. V6, lead II at first

 protected:
  int ChosenLead() const override;
};

// The main window's "PDF Condens" and the viewer's "Condens": create,
// localise, show modally.
void ShowPrintPdfCondens(AppState& state);

}  // namespace vantrel
