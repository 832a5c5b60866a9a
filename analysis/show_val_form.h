#pragma once
// TShowValForm: the measured-values table. Shows the heart rate, axes and
// intervals of the current record and the per-lead wave measurements
// (analysis/protocol_measures.h, ValueTableOf), as the protocol window last
// measured them. Its cells can be typed into, but nothing reads them back:
// every activation rewrites them.

#include <array>

#include "core/app_state.h"
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vantrel {

class StringGrid;

class TShowValForm : public TForm {
  Q_OBJECT

 public:
  explicit TShowValForm(AppState& state, QWidget* parent = nullptr);

  void OkBitBtnClick();
  void CancelBitBtnClick();
  void HelpBitBtnClick();

  // Edit1..Edit9: "Freq", "Axis P", "AxisQRS", "Axis T", "PP", "PQ", "QRS", "QT", "QTc".
  std::array<QLabel*, 9> Labels{};
  std::array<QLineEdit*, 9> Edits{};
  StringGrid* StringGrid1;
  QPushButton* OkBitBtn;
  QPushButton* HelpBitBtn;

 protected:
  void FormActivate() override;

 private:
  AppState& state_;
};

}  // namespace vantrel
