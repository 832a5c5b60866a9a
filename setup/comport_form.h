#pragma once
// TComportForm ("Comport"): the serial port of the recorder, COM1 to COM20,
// with the port search one click away.

#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TComportForm : public TForm {
  Q_OBJECT
 public:
  explicit TComportForm(AppState& state, QWidget* parent = nullptr);

  void SpeedButton1Click();
  // "Autodetect": the port search; this window's choice stays as it was.
  void Button1Click();

  RadioGroup* RadioGroup1;  // "1" .. "20"
  QPushButton* SpeedButton1;
  QPushButton* Button1;

 private:
  AppState& state_;
};

// The main window's serial-port command: the current port selected, shown
// modally.
void ShowComportWindow(AppState& state);

}  // namespace vantrel
