#pragma once
// TSetupCompForm: the comparator's pre-filter dialog. Its two boxes switch
// the engine's PQ and heart-rate checks; OK writes them to section
// COMPARATOR of the settings, which the comparator window reads again when
// it becomes active after the dialog. Cancel writes nothing.

#include "core/app_state.h"
#include "platform/form.h"

class QPushButton;

namespace vantrel {

class CheckBox;

// The pre-filter dialog: PQ and heart-rate checks of the engine, written to
// section COMPARATOR on OK.
class TSetupCompForm : public TForm {
  Q_OBJECT

 public:
  explicit TSetupCompForm(AppState& state, QWidget* parent = nullptr);

  void BitBtn1Click();  // OK
  void BitBtn2Click();  // Cancel

  CheckBox* CheckBox1;  // PQ
  CheckBox* CheckBox2;  // heart rate
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

 protected:
  void FormActivate() override;

 private:
  AppState& state_;
};

}  // namespace vantrel
