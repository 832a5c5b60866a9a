#pragma once
// TSetupGridForm: the hint-threshold grid. Shows the 60 hint thresholds as a
// 5 × 12 table (rows Q, T+, T-, ST+, ST-; columns D1..V6), fills it with the
// standard values on request, and on OK stores it into HintThresholds and
// section PROTOCOL of the settings file (analysis/hint_rules.h).

#include "core/app_state.h"
#include "platform/form.h"

class QPushButton;
class QWidget;

namespace vantrel {

class StringGrid;

class TSetupGridForm : public TForm {
  Q_OBJECT

 public:
  explicit TSetupGridForm(AppState& state, QWidget* parent = nullptr);

  void DefaultButtonClick();
  void OkBitBtnClick();
  void CancelBitBtnClick();
  void HelpBitBtnClick();
  // Stores the grid. A cell that is not an integer stops the save before
  // anything is stored (ConvertError naming the cell).
  void BewaarClick();

  QWidget* Panel1;
  QPushButton* DefaultButton;
  StringGrid* StringGrid1;
  QPushButton* OkBitBtn;
  QPushButton* CancelBitBtn;
  QPushButton* HelpBitBtn;

 protected:
  void FormActivate() override;

 private:
  AppState& state_;
};

}  // namespace vantrel
