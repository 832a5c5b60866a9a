#pragma once
// TSetupForm: the program's main configuration window: language, serial
// port, mains filter, recorder generation, printer with its colours, pens,
// font and rhythm lead, and the four data directories with the choice of
// work and comparator library directory. The controls change the settings
// globals at once; only OK stores them (setup/setup_commands.h), and the
// main window's next settings load undoes what Cancel left. Vantrel16's
// window is the compact one (ProgramProfile::compactSetupWindow): the same
// class without the port search, the baud-rate dialog, the comparator
// directory and the picture group, localised once, with the printer's name.
// Vantrel32N's differences (serial ports only, no recorder generation or
// baud-rate dialog, the printer label, captions from the texts, the
// comparator's direct start switched off by OK) are ProgramProfile::setup.

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"
#include "core/app_state.h"

namespace vantrel {

class TSetupForm : public TForm {
  Q_OBJECT
 public:
  explicit TSetupForm(AppState& state, QWidget* parent = nullptr);

  void OKBitBtnClick();
  void BitBtn2Click();  // Cancel
  void PrintenClick();
  void FontClick();
  void SignalkleurClick();
  void GridKleurClick();
  void SignaalpenClick();
  void GridPenClick();
  void PreviewClick();
  void Button1Click();
  void RadioGroup1Click();
  void BIBClick();
  void PortGroupClick();
  void AutolabelClick();
  void AdvancedLabelClick();
  void ECGTYPEGROUPClick();
  void IMAGETYPEGROUPClick();
  void TAALGROUPClick() { FormActivate(); }

  RadioGroup* TAALGROUP;
  RadioGroup* PortGroup;
  RadioGroup* FILTERGROUP;
  RadioGroup* ECGTYPEGROUP;
  RadioGroup* IMAGETYPEGROUP;
  QPushButton* Autolabel;      // a label in looks: opens the port search
  QPushButton* AdvancedLabel;  // " ... ": opens the baud-rate and parity dialog
  QLabel* Label6;              // "Printer"
  QLabel* Label1;              // the printer's name (the compact window only)
  QLabel* Printerlabel;        // "  Printer:  " and the printer's name, in place of Label6 (printerNameLabel)
  QPushButton* Printen;
  QPushButton* Font;
  QPushButton* Signalkleur;
  QPushButton* GridKleur;
  QPushButton* Signaalpen;
  QPushButton* GridPen;
  QPushButton* Button1;        // shows the rhythm-lead list
  RadioGroup* RadioGroup1;     // the rhythm lead, hidden until Button1
  QLabel* Label3;              // "INSTALLATION"
  QLabel* Label2;              // "COMPARATOR"
  RadioGroup* DirGroup;
  std::array<QLineEdit*, 4> DirEdits{};  // Edit2 .. Edit5
  RadioGroup* CompDirGroup;
  QPushButton* BIB;
  QPushButton* OKBitBtn;
  QPushButton* BitBtn2;

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void FormClose(CloseAction& action) override;

 private:
  AppState& state_;
};

// The setup command's window: created at (1, 1), the screen's width wide and
// its height less 34 high, localised, shown modally.
void ShowSetupWindow(AppState& state);

}  // namespace vantrel
