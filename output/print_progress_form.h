#pragma once
// TPrintProgressForm: what the four print windows share. A small modal
// progress window that prints its page as soon as it is shown and then
// closes itself; the user never presses a button in it. Panel1 names the
// selected printer, then shows the busy text while the job runs, then
// "Ready". Timer1 (3000 ms, running from creation) and the hidden Button1
// close it too, where the window's design has them.
//
// A job that fails (a missing report, a printer error) has already been
// aborted by the page job; the window then closes at once and the error's
// message is shown. The job runs once, at the first activation.

#include <QRect>
#include <QSize>

#include "core/app_state.h"
#include "core/window_texts.h"
#include "output/print_frame.h"
#include "platform/form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vantrel {

class Timer;

// A print window's layout: its client area, Panel1, Progress, the font's
// pixel height (0: the platform's), and whether it has the hidden Button1
// and the closing Timer1.
struct PrintWindowDesign {
  QSize client{363, 136};
  QRect panel{32, 16, 297, 41};
  QRect progress{32, 88, 297, 25};
  int fontPixelHeight = 0;
  bool closeButtonAndTimer = true;
};

class TPrintProgressForm : public TForm {
  Q_OBJECT

 public:
  TPrintProgressForm(AppState& state, const char* className, const PrintWindowDesign& design = {},
                     QWidget* parent = nullptr);

  const PrintWindowDesign& Design() const { return design_; }

  // Prints the whole layout.
  virtual void Afdrukken() = 0;
  void Button1Click();

  QProgressBar* Progress = nullptr;  // 0..19
  QLabel* Panel1 = nullptr;
  QPushButton* Button1 = nullptr;  // nullptr when the design has none
  Timer* Timer1 = nullptr;         // nullptr when the design has none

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
  PrintWindowDesign design_;
  bool printed_ = false;
};

// The window's client area and its place, centred on the screen.
void PlacePrintWindow(TPrintProgressForm& form);

}  // namespace vantrel
