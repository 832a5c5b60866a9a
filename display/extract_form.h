#pragma once
// TExtractForm ("Extract"): the record on screen written as a recording of
// its own in the work directory, under a name and with patient fields the
// user may change. Thin: the rules are in display/extract_commands.h. The
// texts are the same in every language.

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TExtractForm : public TForm {
  Q_OBJECT
 public:
  explicit TExtractForm(AppState& state, QWidget* parent = nullptr);

  // What the viewer fills in: the patient fields of the current record and
  // a file name from the time `now`.
  void Fill(const QDateTime& now);

  // OK: writes the file and indexes it, then closes. A refused name, a
  // replacement the user declined or a failed write keeps the window open
  // with what was typed.
  void BitBtn1Click();
  // Cancel: closes, nothing written.
  void BitBtn2Click();

  QLineEdit* Edit5;  // the new file's name
  QLineEdit* Edit1;  // last name
  QLineEdit* Edit2;  // first name
  QLineEdit* Edit3;  // birth date
  QLineEdit* Edit4;  // number
  QLabel* Label5;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* BitBtn1;  // OK
  QPushButton* BitBtn2;  // Cancel

 private:
  AppState& state_;
};

// The viewer's Extract command: the window created, filled, shown modally
// and freed.
void ShowExtractWindow(AppState& state);

}  // namespace vantrel
