#pragma once
// TAdvancedForm ("Advanced"): the baud rate and parity the recording window
// opens the port with. "Stop" takes the choice into the settings globals;
// closing the window any other way changes nothing. Whether the choice is
// stored is the setup window's confirmation.

#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TAdvancedForm : public TForm {
  Q_OBJECT
 public:
  explicit TAdvancedForm(AppState& state, QWidget* parent = nullptr);

  // Selects the items of the settings as they stand.
  void Preset();
  void SpeedButton1Click();  // "Stop"

  RadioGroup* BaudGroup;    // "57600", "115200"
  RadioGroup* ParityGroup;  // "None", "Space"
  QPushButton* SpeedButton1;

 private:
  AppState& state_;
};

// From the setup window: a quarter of the screen in from the top left, half
// the screen in size, preset, shown modally.
void ShowLineSettings(AppState& state);

}  // namespace vantrel
