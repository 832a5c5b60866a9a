/*
 * Builds the window of the one-page 5-second PDF layout on TPdfPageForm with its extra panel
 * hidden; ShowPdfForm creates it, applies PdfFormTexts for the screen's size and shows it modally.
 */
#include "output/pdf_form.h"

#include "platform/apply_localisation.h"
#include "platform/screen.h"
#include "output/pdf_page5.h"
#include "output/pdf_texts.h"

namespace vantrel {
namespace {

const PdfPageKind kPdfForm = {"TPDFForm", "PDF", "Print", "1 - 20", &DrawPdfPage5};

}  // namespace

TPDFForm::TPDFForm(AppState& state, QWidget* parent) : TPdfPageForm(state, kPdfForm, parent) {
  extraPanel_->hide();
}

void ShowPdfForm(AppState& state) {
  auto form = CreateForm<TPDFForm>(state);
  ApplyLocalisation(*form, RunningTexts(state, &PdfFormTexts, ScreenWidth(), ScreenHeight()));
  form->ShowModal();
}

}  // namespace vantrel
