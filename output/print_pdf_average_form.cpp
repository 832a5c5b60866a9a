/*
 * The averaged-beats PDF window: the shared long-recording PDF form with the Average layout and
 * its extra panel hidden.
 */
#include "output/print_pdf_average_form.h"

namespace vantrel {

TPrintPDFAverage::TPrintPDFAverage(AppState& state, QWidget* parent)
    : TLongPdfForm(state, LongPdfLayout::Average, "TPrintPDFAverage", parent) {
  extraPanel_->hide();
}

void ShowPrintPdfAverage(AppState& state) {
  auto form = CreateForm<TPrintPDFAverage>(state);
  ShowLongPdfForm(*form, state);
}

}  // namespace vantrel
