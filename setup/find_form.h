#pragma once
// TFind ("Autodetect"): lists which of the ports COM1 to COM16 exist on this
// machine, one line each ("COMn ok" / "COMn NOT ok !!"). Before it looks, a
// USB serial adapter without a COM number gets a free one, so it shows up in
// the list and can be chosen in the setup window and the serial-port dialog.
// The search runs each time the window becomes active. Its opener words the
// caption shown while the ports are searched; once the search is through the
// window is captioned "Autodetect" again.

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TFind : public TForm {
  Q_OBJECT
 public:
  explicit TFind(AppState& state, QWidget* parent = nullptr);

  // The search (the window's activation).
  void FindModemClick();

  // The caption while the search runs ("Please wait.." or its translation).
  void SetSearchCaption(const QString& caption);
  const QString& SearchCaption() const { return searchCaption_; }

  QPlainTextEdit* Memo1;
  QProgressBar* ProgressBar1;
  QPushButton* CloseButton;
  QString Lines() const { return Memo1->toPlainText(); }

 protected:
  void FormActivate() override { FindModemClick(); }

 private:
  AppState& state_;
  QString searchCaption_;
};

// Creates the search with `caption` and shows it modally.
void ShowPortSearch(AppState& state, const QString& caption);

}  // namespace vantrel
