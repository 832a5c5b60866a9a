#pragma once
// TVergelijkForm: the comparator window. It shows the current recording's
// patient fields and protocol text, lets the user choose the library folder
// (one of Dir0..Dir3), the waves and the leads the engine scores, runs the
// engine (analysis/comparator.h), lists the 101 best library recordings,
// draws a ranked recording against the current one (all leads, or one
// enlarged), shows the run's mean scores on the calibration histograms and
// lets the user add a library recording's text to the current protocol.
//
// Closing (OK, Stop, Cancel, the closing timer after an automatic run)
// stores the check boxes in section COMPARATOR of the settings and writes
// the reference points, patient fields and protocol text into the recording
// that is loaded. Its first activation takes a smoothed copy of the current
// leads, which the runs and the drawing compare; LeadBuffers stays as it
// was. With DirectStartComparator 1 it runs at once and closes 300 ms after
// the run.

#include <array>
#include <memory>
#include <optional>

#include "analysis/comparator.h"
#include "analysis/vergelijk_rules.h"
#include "core/app_state.h"
#include "platform/form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace vantrel {

class CheckBox;
class ImageCanvas;
class ListBox;
class PictureSurface;
class Timer;

class TVergelijkForm : public TForm {
  Q_OBJECT

 public:
  static constexpr int kTopBarHeight = 60;
  static constexpr int kCloseDelay = 300;

  explicit TVergelijkForm(AppState& state, QWidget* parent = nullptr);
  ~TVergelijkForm() override;

  // Sizes the drawing area and the left column for the window's width and
  // the screen (the openers call it once placed).
  void ApplyLayout(int screenW, int screenH, ComparatorOrigin origin);

  // --- handlers --------------------------------------------------------------------
  void StartSpeedButtonClick();
  void StopSpeedButtonClick();  // also OK and Timer1
  void BitBtn2Click();          // Cancel
  void PaintBox1MouseDown(Qt::MouseButton button, int x, int y);
  // ListBox6Click .. ListBox11Click (column 0..5): the selection of a column
  // moved (a click, the keys); every column selects that row, which is shown.
  void RankedColumnClick(int column);
  void ListBox6DblClick();
  void CheckBox1Click();
  void SpeedButton2Click();
  void ComboBox2Change();
  void LampSpeedButtonClick();
  void Timer2Timer();
  void Directory1Click();
  void setup1Click();

  // --- what the window holds -----------------------------------------------------------
  const ComparatorRun& Run() const { return run_; }
  const CompareHeaderData& CompareHeader() const { return header_; }
  // The current side of the comparison: the smoothed copy of the leads.
  const LeadBufferSet& CurrentLeads() const;
  int ComparatorViewLead() const { return viewLead_; }
  CompareSelection Selection() const;
  // The library folder of the last run (host path).
  const QString& LibraryDir() const { return libraryDir_; }
  QImage Picture() const;
  QWidget* Surface() const;

  // --- controls, named as the handlers and the localiser know them ---------------------
  QWidget* Panel1;                 // the top bar
  QComboBox* ComboBox2;            // Dir0 .. Dir3
  QToolButton* StartSpeedButton;
  QToolButton* StopSpeedButton;
  QPushButton* BitBtn1;            // OK
  QPushButton* BitBtn2;            // Cancel
  CheckBox* CheckBox1;             // "D1-V6"
  std::array<CheckBox*, kComparedLeadCount> LeadBoxes{};  // D1, D2, D3, AVR, AVL, AVF, V1 .. V6
  CheckBox* PCheckBox;
  CheckBox* QRSCheckBox;
  CheckBox* STCheckBox;
  CheckBox* TCheckBox;
  QLabel* Label2;                  // the shown ranked row (1-based)
  QToolButton* LampSpeedButton;
  QToolButton* AlertSpeedButton;
  QToolButton* AlertSpeedButton1;
  std::array<ListBox*, 6> RankedColumns{};  // ListBox6 .. ListBox11
  QLineEdit* Edit1;                // the library patient
  QPlainTextEdit* Memo1;           // the library text
  QWidget* Panel2;                 // the current patient
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLineEdit* Edit5;
  QPlainTextEdit* Memo2;           // the current protocol text
  QToolButton* SpeedButton2;
  QLabel* Label1;
  QMenuBar* MainMenu1;
  Timer* Timer1;                   // closing after an automatic run
  Timer* Timer2;                   // blinking of the alert buttons

 protected:
  void FormActivate() override;
  bool FormCloseQuery() override;

 private:
  void BuildControls();
  void ShowRankedRow(int row);
  void DrawShownRow();
  void ClearRankedColumns();
  int SelectedRow() const;
  // Selects the row in every column, showing nothing.
  void SelectRow(int row);
  QString SelectedLibraryDir() const;
  void ClosingStep();

  AppState& state_;
  ComparatorRun run_;
  CompareHeaderData header_;
  PrefilterChecks prefilter_;
  QString libraryDir_;
  QString recordingPath_;  // the loaded recording, where it was loaded from
  int viewLead_ = kOverviewView;
  ComparedCurrentLeads currentLeads_;
  bool automaticRunDone_ = false;
  bool closingDone_ = false;
  bool selectingRow_ = false;  // SelectRow is moving the columns' selection
  PictureSurface* surface_ = nullptr;
  std::unique_ptr<ImageCanvas> canvas_;
};

// The comparator as the main window (F8) and the protocol window open it:
// at (1, 1), as wide as the screen and 52 pixels less high, widened for the
// opener, localised, shown modally, freed. Returns the modal result.
int OpenComparatorWindow(AppState& state, ComparatorOrigin origin);

}  // namespace vantrel
