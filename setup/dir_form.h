#pragma once
// TDirForm: the four data directories and which of them is the work
// directory (from the main window) or the comparator's library (from the
// comparator). The confirmation makes the chosen directory; one that cannot
// be made is reported and nothing is stored.

#include <array>

#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TDirForm : public TForm {
  Q_OBJECT
 public:
  explicit TDirForm(AppState& state, QWidget* parent = nullptr);

  // The opener's preparation: caption, the four boxes from Dir0..Dir3 and
  // the chosen row from DirNR or, for the comparator, CompDirNR.
  void Preset(bool forComparator);
  void SpeedButton1Click();

  bool DirFormForComparator = false;
  RadioGroup* RadioGroup1;
  std::array<QLineEdit*, 4> Edits{};  // Edit1 .. Edit4
  QPushButton* SpeedButton1;

 private:
  AppState& state_;
};

// The main window's directory command (forComparator false) and the
// comparator's.
void ShowDirectoryWindow(AppState& state, bool forComparator);

}  // namespace vantrel
