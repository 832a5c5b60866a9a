#pragma once
// TNewPrinterSetupForm ("Setup printer"): the printer, the printed rhythm
// lead, and the printer's trace and grid colours, pens and font, each change
// shown in the preview. The confirm button stores them; the window has no
// Cancel, and closing it otherwise stores nothing (what was changed lasts
// until the main window's next settings load).

#include <QListWidget>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TNewPrinterSetupForm : public TForm {
  Q_OBJECT
 public:
  explicit TNewPrinterSetupForm(AppState& state, QWidget* parent = nullptr);

  void SpeedButton1Click();
  void Button1Click();        // font
  void SignaalButtonClick();  // trace colour
  void PendikteClick();       // trace pen
  void GridButtonClick();     // grid colour
  void GridPenButtonClick();  // grid pen
  void Voorzicht();           // the preview

  QListWidget* ListBox1;  // the installed printers
  QPushButton* Button1;
  QPushButton* SignaalButton;
  QPushButton* Pendikte;
  QPushButton* GridButton;
  QPushButton* GridPenButton;
  RadioGroup* RadioGroup1;  // "Rythm": I .. V6
  QPushButton* SpeedButton1;

 protected:
  void FormCreate() override;

 private:
  AppState& state_;
};

// The main window's printer command: the stored printer selected in the
// list when it is one of it, shown modally.
void ShowPrinterWindow(AppState& state);

}  // namespace vantrel
