#pragma once
// TNewVergelijkForm: the comparator calibration (analysis/
// comparator_calibration.h). The user picks a directory (one of Dir0..Dir3)
// and starts: every recording there is scored against the directory, the
// five score columns are listed and saved in that directory, and the lists
// of C:\EcgBib are turned into the normalisation histograms DONOTDEL.fil.
// Afterwards the last recording of the scored directory is the current one.
// However the window closes, the work directory becomes the current
// directory again.

#include <array>

#include "analysis/comparator.h"
#include "analysis/comparator_calibration.h"
#include "analysis/vergelijk_rules.h"
#include "core/app_state.h"
#include "platform/form.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace vantrel {

class TNewVergelijkForm : public TForm {
  Q_OBJECT

 public:
  static constexpr int kTopBarHeight = 34;

  explicit TNewVergelijkForm(AppState& state, QWidget* parent = nullptr);

  // Sizes the columns for the screen; above 800 pixels the memos take
  // W × 26 / 75.
  void ApplyLayout(int screenW, int screenH);

  // --- handlers --------------------------------------------------------------------
  void StartSpeedButtonClick();
  void StopSpeedButtonClick();  // also OK
  void BitBtn2Click();          // Cancel
  void ComboBox2Change();

  const CalibrationResult& Result() const { return result_; }
  // The smoothed copy of the current leads that the first activation makes,
  // as the comparator window's (the leads themselves stay as loaded; a run
  // scores each recording as loaded).
  const LeadBufferSet& CurrentLeads() const { return currentLeads_.Or(state_.LeadBuffers); }

  // --- controls ----------------------------------------------------------------------
  QComboBox* ComboBox2;            // Dir0 .. Dir3: the directory scored
  QToolButton* StartSpeedButton;
  QToolButton* StopSpeedButton;
  QPushButton* BitBtn1;            // OK
  QPushButton* BitBtn2;            // Cancel
  QWidget* Panel2;                 // the current patient
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLineEdit* Edit5;
  QPlainTextEdit* Memo2;           // the current text; after a run the total list's bin counts
  QPlainTextEdit* Memo1;           // after a run the total list of C:\EcgBib
  QListWidget* FileListBox1;       // the "*.ecg" files of the directory
  std::array<QListWidget*, kCalibrationLists> ScoreColumns{};  // ListBox1 .. ListBox5

 protected:
  void FormActivate() override;
  bool FormCloseQuery() override;

 private:
  void BuildControls();
  QString SelectedDir() const;
  void ListFilesOf(const QString& dir);

  AppState& state_;
  PrefilterChecks prefilter_;
  CompareHeaderData header_;
  CalibrationResult result_;
  ComparedCurrentLeads currentLeads_;
  bool closingDone_ = false;
};

// As the main window's hidden button opens it: at (1, 1), as wide as the
// screen and 52 pixels less high, shown modally, freed.
void OpenNewVergelijkForm(AppState& state);

}  // namespace vantrel
