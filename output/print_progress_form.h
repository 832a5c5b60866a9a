#pragma once
// TPrintProgressForm: what the four print windows share. A small modal
// progress window that prints its page as soon as it is shown and then
// closes itself; the user never presses a button in it. Panel1 names the
// selected printer, then shows the busy text while the job runs, then
// "Ready". Timer1 (3000 ms, running from creation) and the hidden Button1
// close it too.
//
// A job that fails (a missing report, a printer error) has already been
// aborted by the page job; the window then closes at once and the error's
// message is shown. The job runs once, at the first activation.

#include "core/app_state.h"
#include "core/window_texts.h"
#include "output/print_frame.h"
#include "platform/form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vantrel {

class Timer;

class TPrintProgressForm : public TForm {
  Q_OBJECT

 public:
  TPrintProgressForm(AppState& state, const char* className, QWidget* parent = nullptr);

  // Prints the whole layout.
  virtual void Afdrukken() = 0;
  void Button1Click();

  QProgressBar* Progress = nullptr;  // 0..19
  QLabel* Panel1 = nullptr;
  QPushButton* Button1 = nullptr;
  Timer* Timer1 = nullptr;

 protected:
  void FormCreate() override;
  void FormActivate() override;

  // The busy text of the window's text table on Panel1.
  void ShowBusy(WindowTextsFunction texts);
  void ShowReady();
  // Sets and repaints the progress bar (the job pumps no messages).
  PrintProgress ProgressSetter();

  AppState& state_;

 private:
  bool printed_ = false;
};

// The window's client area and its place, centred on the screen.
void PlacePrintWindow(TForm& form);

}  // namespace vantrel
