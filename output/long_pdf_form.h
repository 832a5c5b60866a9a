#pragma once
// TLongPdfForm: what the two long-recording PDF windows (TPrintPDFCondens,
// TPrintPDFAverage) share: the part list (the whole recording or one part),
// the colour and pen buttons with their preview, the file name and password
// fields, the progress bar, the export button (a double click in the list
// does the same), Cancel and Quit. Each window keeps its own copy of the four
// PDF settings: read at creation, changed by its buttons, written back only
// by Quit. The window closes after an export, also after a failed one; a
// ticked password box without a password only warns.

#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "platform/form.h"
#include "core/app_state.h"
#include "output/pdf_export.h"
#include "output/pdf_long_pages.h"

namespace vantrel {

class TLongPdfForm : public TForm {
  Q_OBJECT
 public:
  TLongPdfForm(AppState& state, LongPdfLayout layout, const char* className, QWidget* parent = nullptr);
  ~TLongPdfForm() override;

  // The window's copy of the PDF settings.
  const PdfSettings& Settings() const { return settings_; }
  // The preview as last drawn.
  const ImageCanvas& Preview() const { return *preview_; }

  void GridColorButtonClick();
  void SignalColorButtonClick();
  void GridDikteButtonClick();
  void SignalDikteButtonClick();
  void QuitBitBtnClick();
  void CancelBitBtnClick();
  // The export of the chosen part into the file Edit1 names (empty: the
  // window's default name) in the recording's folder; then the window closes.
  void PrintSpeedButtonClick();

  QListWidget* ListBox1;
  QProgressBar* Vooruit;
  PictureSurface* PaintBox1;
  QPushButton* PrintSpeedButton;
  QLabel* Label1;
  QLineEdit* Edit1;
  CheckBox* PassWordCheckBox;
  QLineEdit* PassWordEdit;
  QPushButton* GridColorButton;
  QPushButton* GridDikteButton;
  QPushButton* SignalColorButton;
  QPushButton* SignalDikteButton;
  QPushButton* CancelBitBtn;
  QPushButton* QuitBitBtn;

 protected:
  void FormCreate() override;
  // Fills the part list while it is empty (item 0 selected), then draws the
  // preview; the list and its selection stay as they are afterwards.
  void FormActivate() override;
  // The condensed window's lead; the averaged beats have none.
  virtual int ChosenLead() const { return 1; }

  AppState& state_;
  // Room under the list for a window's own controls.
  QWidget* extraPanel_;

 private:
  void ChangePen(int& pen, const char* caption, const char* prompt);
  void ChangeColor(int& color);
  LongPdfProgress ProgressBar();

  const LongPdfLayout layout_;
  PdfSettings settings_;
  std::unique_ptr<ImageCanvas> preview_;
  ReportFirstError settingsWrites_;
};

// What the openers of both windows do with the created window: localise it,
// show it modally.
void ShowLongPdfForm(TLongPdfForm& form, const AppState& state);

}  // namespace vantrel
