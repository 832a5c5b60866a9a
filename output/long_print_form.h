#pragma once
// TLongPrintForm: what the two printed long-recording windows share
// (TPrintAverage, TPrintCondens). Unlike the one-page print windows it
// prints nothing on its own: each activation fills the part list (the whole
// recording, then one item per page), the print button prints the chosen
// part, one job a page, and closes the window. Panneel names the selected
// printer; Vooruit follows the drawing of each page.
//
// A failure while printing is shown by the event barrier and leaves the
// window open (the failing page's job has been aborted).

#include "core/app_state.h"
#include "output/long_record_pages.h"
#include "output/print_long_pages.h"
#include "platform/form.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace vantrel {

class TLongPrintForm : public TForm {
  Q_OBJECT

 public:
  TLongPrintForm(AppState& state, const char* className, const QString& caption, const LongRecordLayout& layout,
                 LongPagePrinter printPage, QWidget* parent = nullptr);

  void PrintSpeedButtonClick();
  void CancelBitBtnClick();

  QPushButton* PrintSpeedButton = nullptr;  // "&Print" until localised
  QPushButton* CancelBitBtn = nullptr;
  QListWidget* ListBox1 = nullptr;  // the part list
  QLabel* Panneel = nullptr;        // the selected printer's name
  QProgressBar* Vooruit = nullptr;

 protected:
  void FormCreate() override;
  void FormActivate() override;

 private:
  LongPrintProgress ProgressBar();

  AppState& state_;
  LongRecordLayout layout_;
  LongPagePrinter printPage_;
};

}  // namespace vantrel
