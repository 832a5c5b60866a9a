#pragma once
// TNaamForm ("PERSONALIA"): the patient window the New-recording command
// shows before the recording window. Thin: the rules are in
// core/patient_interface.h.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TNaamForm : public TForm {
  Q_OBJECT
 public:
  explicit TNaamForm(AppState& state, QWidget* parent = nullptr);

  // OK (also Enter): stores the edits in the patient fields, writes
  // Name.txt and closes. DialogCancelled := 0.
  void BitBtn1Click();
  // Cancel (also Escape): DialogCancelled := 1; the fields stay.
  void BitBtn2Click();
  // Clear: empties the four edits.
  void SpeedButton1Click();
  // Previous patient: the four lines of Name.txt in the current directory.
  void VorigeClick();

  // Last name, first name, birth date, number.
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;  // asks to switch the recorder on
  QPushButton* BitBtn1;       // OK
  QPushButton* BitBtn2;       // Cancel; the opener sets its caption (text 155)
  QPushButton* SpeedButton1;  // Clear
  QPushButton* Vorige;        // previous patient

 protected:
  void FormActivate() override;
  void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void FormClose(CloseAction& action) override;

 private:
  AppState& state_;
};

// What the New-recording command does with the window: create it, caption
// its Cancel button with text 155, show it modally. True after OK
// (DialogCancelled is then 0).
bool ShowPatientWindow(AppState& state);

}  // namespace vantrel
