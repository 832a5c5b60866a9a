#pragma once
// TInterfaceForm ("Interface"): chooses where the patient of a new recording
// comes from (none, arguments, ident.xml, a text file) and whether the index
// is rebuilt at every activation of the main window. Only Quit saves.

#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TInterfaceForm : public TForm {
  Q_OBJECT
 public:
  explicit TInterfaceForm(AppState& state, QWidget* parent = nullptr);

  // What the main window's Interface command sets before the modal show:
  // the choice from Interfacing, the file from PathTxt, the check box's
  // caption (text 236) and tick from Indexeren.
  void LoadFromSettings();

  // Shows the file edit only for "Textfile".
  void Radiogroup1Click();
  // Quit: writes PathTxt, Interfacing and Indexeren to Vantrel32.ini and
  // closes. Vantrel32N also puts the choice into force at once.
  void SpeedButton1Click();
  // Opens the interface manual of the current language.
  void HelpButtonClick();

  RadioGroup* Radiogroup1;
  QLineEdit* Edit1;  // the text file of "Textfile"
  CheckBox* CheckBox1;
  QPushButton* SpeedButton1;  // Quit
  QPushButton* HelpButton;

 private:
  AppState& state_;
};

// The main window's Interface command: create, fill from the settings, show
// modally.
void ShowInterfaceWindow(AppState& state);

}  // namespace vantrel
