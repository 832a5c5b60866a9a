#pragma once
// TPrintPDFAverage (captioned "Print PDF Condens", as the condensed window):
// the averaged beats of a long recording into a PDF file
// (output/pdf_long_pages.h), the whole recording or one 8-minute part.

#include "output/long_pdf_form.h"

namespace vantrel {

class TPrintPDFAverage : public TLongPdfForm {
  Q_OBJECT
 public:
  explicit TPrintPDFAverage(AppState& state, QWidget* parent = nullptr);
};

// The viewer's PDF "Average": create, localise, show modally.
void ShowPrintPdfAverage(AppState& state);

}  // namespace vantrel
