#pragma once
// TPDFForm1 ("PDF 2.5 sec"; the menus say "PDF 2.7 sec"): writes the current
// record as the one-page 2.5-second PDF layout (output/pdf_page25.h), with a
// check box that halves the strips' amplitude.

#include "output/pdf_page_form.h"

namespace vantrel {

class TPDFForm1 : public TPdfPageForm {
  Q_OBJECT
 public:
  explicit TPDFForm1(AppState& state, QWidget* parent = nullptr);

  // PrintSize := 1 when ticked, else 2 (in memory only), then the preview.
  void PrintSizeCheckBoxClick();

  CheckBox* PrintSizeCheckBox;  // "Demi Amplitude"

 protected:
  void FormCreate() override;
  PreviewBeat BeatOfPreview(int height) const override;
};

// The main window's and the viewer's "PDF 2.7 sec": create, localise, show
// modally.
void ShowPdfForm1(AppState& state);

}  // namespace vantrel
