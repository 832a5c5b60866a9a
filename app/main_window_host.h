#pragma once
// What the command flows need of the main window: the loader, the grid and
// its selected row, the enabling of commands, Reindex and Quit. The flows
// see the main window only through this, so a program can bring a main
// window of its own.

#include <vector>

#include <QString>

class QString;

namespace vantrel {

class MainWindowHost {
 public:
  // Loads the selected grid row's recording (or the command line's); false
  // when there was nothing to load. A row's file that no longer holds the
  // recording the row shows is not loaded (LoadRecordingOfRow,
  // app/main_window_logic.h): RowRecordingChanged ends the command.
  virtual bool LoadClick() = 0;
  // Loads the recording file at hostPath as LoadClick loads the selected
  // one, whatever the grid selects: a command that works on a recording of
  // its own (the one a new recording's window just made).
  virtual bool LoadFile(const QString& hostPath) = 0;
  // Protocol, comparator and vector commands follow AnalysisEnabled.
  virtual void EnableAnalysisCommands() = 0;
  // Fills the index list and the grid afresh.
  virtual void InitialiseData() = 0;
  // Selects grid row `row` (1-based; the title row is 0).
  virtual void SelectGridRow(int row) = 0;
  // The selected grid row (1-based; the title row is 0, less when none).
  virtual int SelectedGridRow() const = 0;
  // The main menu, caption and texts of the current Taal.
  virtual void ApplyLanguage() = 0;
  // The main window's activation: layout (with or without the statistics
  // grid), settings and grid reloaded.
  virtual void RunActivation() = 0;
  // The statistics grid shows grid rows `rows` (1-based) of the recording
  // list, or one empty row when there are none; its label shows `label`.
  virtual void ShowStatistics(const std::vector<int>& rows, const QString& label) = 0;
  // Puts `name` into the last-name search box and selects the first row
  // whose last name holds it.
  virtual void SearchLastName(const QString& name) = 0;
  virtual void UpdateSpeedButtonClick() = 0;  // Reindex
  virtual void StoppenClick() = 0;            // Quit

 protected:
  ~MainWindowHost() = default;
};

}  // namespace vantrel
