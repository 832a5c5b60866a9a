#pragma once
// TPdfPageForm: what the one-page PDF windows (TPDFForm, TPDFForm1) share:
// the grid choice, the colour and pen buttons with their preview, the file
// name and password fields, the export button and Quit. Each window keeps its
// own copy of the four PDF settings: read at creation, changed by its buttons,
// written back only by Quit (closing the window another way keeps the file
// as it was).

#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "platform/form.h"
#include "platform/pdf_writer.h"
#include "core/app_state.h"
#include "output/pdf_export.h"
#include "output/pdf_page_parts.h"
#include "output/pdf_preview.h"

namespace vantrel {

// What one window of the family is.
struct PdfPageKind {
  const char* className;    // "TPDFForm"
  const char* caption;      // "PDF"
  const char* title;        // the document's title
  const char* signalPenPrompt;  // "1 - 20"
  // Draws the page (step 10 of the export).
  void (*draw)(PdfWriter& writer, AppState& state, const PdfSettings& settings, PdfGrid grid);
};

class TPdfPageForm : public TForm {
  Q_OBJECT
 public:
  TPdfPageForm(AppState& state, const PdfPageKind& kind, QWidget* parent = nullptr);
  ~TPdfPageForm() override;

  // The window's copy of the PDF settings.
  const PdfSettings& Settings() const { return settings_; }

  void GridButtonClick();
  void SignalColorClick();
  void GriddikteButtonClick();
  void SignaldikteButtonClick();
  void QuitBitBtnClick();
  // The export: the file named by Edit1 (empty: "Ecg1.pdf") in the
  // recording's folder, then the desktop's viewer; focus to Quit afterwards.
  void Button1Click();

  // The preview as last drawn.
  const ImageCanvas& Preview() const { return *preview_; }

  QPushButton* Button1;
  QLabel* Label1;
  QLineEdit* Edit1;
  CheckBox* PasswordCheckBox;
  QLineEdit* PassWordEdit;
  QPushButton* GridButton;
  QPushButton* GriddikteButton;
  QPushButton* SignalColor;
  QPushButton* SignaldikteButton;
  QPushButton* QuitBitBtn;
  RadioGroup* RadioGroup1;  // Grid: Fine, Line, None
  PictureSurface* PaintBox1;

 protected:
  void FormCreate() override;
  // Grid choice back to Line, then the preview.
  void FormActivate() override;
  // The stylised beat of the preview (the 2.5-second window moves it).
  virtual PreviewBeat BeatOfPreview(int height) const;

  AppState& state_;
  // Room beside the pen buttons for a window's own controls.
  QWidget* extraPanel_;

 private:
  void ChangePen(int& pen, const char* caption, const char* prompt);
  void ChangeColor(int& color);

  const PdfPageKind kind_;
  PdfSettings settings_;
  std::unique_ptr<ImageCanvas> preview_;
  ReportFirstError settingsWrites_;
};

}  // namespace vantrel
