/*
 * Adds a half-amplitude check box to the shared PDF page window, fills its grid choices for the
 * current language, and previews the beat at the amplitude that PrintSize selects. ShowPdfForm1
 * creates the window, localises it and shows it modally.
 */
#include "output/pdf1_form.h"

#include <QVBoxLayout>

#include "platform/apply_localisation.h"
#include "platform/screen.h"
#include "output/pdf_page25.h"
#include "output/pdf_texts.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// The page kind gives the shared form its class name, captions, grid range and the DrawPdfPage25
// drawing routine.
const PdfPageKind kPdfForm1 = {"TPDFForm1", "PDF 2.5 sec", "Print 2.5 sec", "1 - 10", &DrawPdfPage25};

}  // namespace

TPDFForm1::TPDFForm1(AppState& state, QWidget* parent) : TPdfPageForm(state, kPdfForm1, parent) {
  PrintSizeCheckBox = new CheckBox(QStringLiteral("Demi Amplitude"), extraPanel_);
  PrintSizeCheckBox->setObjectName(QStringLiteral("PrintSizeCheckBox"));
  auto* layout = new QVBoxLayout(extraPanel_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PrintSizeCheckBox);
  PrintSizeCheckBox->OnClick = [this] { PrintSizeCheckBoxClick(); };
}

void TPDFForm1::FormCreate() {
  TPdfPageForm::FormCreate();
  RadioGroup1->SetItems(PdfForm1GridItems(state_.settings.Taal));
  RadioGroup1->SetItemIndex(0);
  // The box starts unticked whatever PrintSize holds; the export still
  // uses PrintSize.
}

void TPDFForm1::PrintSizeCheckBoxClick() {
  state_.settings.PrintSize = PrintSizeCheckBox->Checked() ? 1 : 2;
  // FormActivate runs again so that the preview redraws with the new PrintSize.
  FormActivate();
}

PreviewBeat TPDFForm1::BeatOfPreview(int height) const {
  // The preview follows PrintSize, so it changes as soon as the box is clicked.
  return AmplitudePreviewBeat(height, PdfAmplitudeFactor(state_.settings.PrintSize));
}

void ShowPdfForm1(AppState& state) {
  auto form = CreateForm<TPDFForm1>(state);
  ApplyLocalisation(*form, RunningTexts(state, &PdfForm1Texts, ScreenWidth(), ScreenHeight()));
  form->ShowModal();
}

}  // namespace vantrel
