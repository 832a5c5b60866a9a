#pragma once
// TDesignerForm: the selection designer of the population statistics. The
// user types a formula (or takes one from a pathology of the conclusion
// protocol in use) and the windows on heart rate, axes and intervals; OK puts
// the selection into the state (analysis/population_statistics.h), Cancel
// sets DesignerCancelled and the run stops. A limit that is no integer keeps
// the window open with the user's entries.

#include <array>

#include "analysis/conclusion_protocol.h"
#include "analysis/population_statistics.h"
#include "core/app_state.h"
#include "platform/form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vantrel {

class ListBox;

class TDesignerForm : public TForm {
  Q_OBJECT

 public:
  explicit TDesignerForm(AppState& state, QWidget* parent = nullptr);

  // --- handlers --------------------------------------------------------------------
  void LoadClick();          // ListBox1's selection moved to a pathology (a click, the keys)
  void ClearClick();
  void SpeedButton1Click();  // OK
  void CancelClick();

  // What the fields hold now.
  DesignerFields Fields() const;
  void SetFields(const DesignerFields& fields);

  // --- controls ----------------------------------------------------------------------
  ListBox* ListBox1;                         // the pathologies of the protocol file, sorted
  QPlainTextEdit* Memo1;                     // the formula lines
  std::array<QLineEdit*, kBoundKeys> Edits{};  // Edit1 .. Edit18 (key E1 .. E18)
  QPushButton* Clear;
  QPushButton* SpeedButton1;                 // OK
  QPushButton* Cancel;

 protected:
  void FormActivate() override;

 private:
  void BuildControls();

  AppState& state_;
  ConclusionProtocol protocol_;
};

// Creates the designer, localises it, shows it modally and frees it.
void OpenDesignerForm(AppState& state);

}  // namespace vantrel
