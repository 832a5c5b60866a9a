#pragma once
// TTaalForm: the user-interface language (and with it the conclusion
// protocol of that language).

#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TTaalForm : public TForm {
  Q_OBJECT
 public:
  explicit TTaalForm(AppState& state, QWidget* parent = nullptr);

  void SpeedButton1Click();

  RadioGroup* RadioGroup1;  // "Nederlands", "Deutsch", "English", "Français"
  QPushButton* SpeedButton1;

 private:
  AppState& state_;
};

// The main window's language command: the current language selected, shown
// modally.
void ShowLanguageWindow(AppState& state);

}  // namespace vantrel
