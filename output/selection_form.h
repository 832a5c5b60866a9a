#pragma once
// TSelectionForm: the print layout chooser. Four pictures made of text stand
// for the four one-page layouts; a click on the panel prints the layout of
// its quadrant (output/selection_commands.h) and closes the chooser. The
// printer button picks the printer, which is remembered in the settings.
// The pictures let the mouse through to the panel beneath. A program whose
// chooser has no printer choice (ProgramProfile::printing) has no Edit1 and
// no PrinterButton, and its activation selects no printer.

#include <array>

#include "core/app_state.h"
#include "platform/form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vantrel {

class ChooserPanel;

class TSelectionForm : public TForm {
  Q_OBJECT

 public:
  explicit TSelectionForm(AppState& state, QWidget* parent = nullptr);

  // In panel coordinates.
  void Panel1MouseDown(int x, int y);
  void Panel1MouseMove(int x, int y);
  void PrintButtonClick();
  void BitBtn1Click();

  QWidget* Panel1 = nullptr;
  std::array<QPlainTextEdit*, 4> Memos{};  // Memo1 .. Memo4
  QPushButton* BitBtn1 = nullptr;          // cancel
  QLineEdit* Edit1 = nullptr;              // the remembered printer (or nullptr)
  QPushButton* PrinterButton = nullptr;    // or nullptr

 protected:
  void FormActivate() override;

 private:
  void SetMemoColor(int memo, int color);

  AppState& state_;
};

}  // namespace vantrel
