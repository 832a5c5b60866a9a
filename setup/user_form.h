#pragma once
// TUserForm: the ten user names and which of them is the current user. OK
// stores them; Cancel stores nothing.

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TUserForm : public TForm {
  Q_OBJECT
 public:
  explicit TUserForm(AppState& state, QWidget* parent = nullptr);

  void OKBitBtnClick();
  void BitBtn2Click() { SetModalResult(mrCancel); }

  QLabel* Label1;  // text 62
  QLabel* Label3;  // text 67
  RadioGroup* UserGroup;
  std::array<QLineEdit*, 10> Edits{};  // Edit1 .. Edit10
  QPushButton* OKBitBtn;
  QPushButton* BitBtn2;

 protected:
  void FormCreate() override;

 private:
  AppState& state_;
};

// The main window's user command and its start: created, shown modally.
void ShowUserWindow(AppState& state);

}  // namespace vantrel
