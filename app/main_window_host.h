#pragma once
// What the command flows need of the main window: the loader, the grid and
// its selected row, the enabling of commands, Reindex and Quit. The flows
// see the main window only through this, so a program can bring a main
// window of its own.

namespace vantrel {

class MainWindowHost {
 public:
  // Loads the selected grid row's recording (or the command line's); false
  // when there was nothing to load.
  virtual bool LoadClick() = 0;
  // Protocol, comparator and vector commands follow AnalysisEnabled.
  virtual void EnableAnalysisCommands() = 0;
  // Fills the index list and the grid afresh.
  virtual void InitialiseData() = 0;
  // Selects grid row `row` (1-based; the title row is 0).
  virtual void SelectGridRow(int row) = 0;
  // The selected grid row (1-based; 0 or less when none).
  virtual int SelectedGridRow() = 0;
  // The main menu, caption and texts of the current Taal.
  virtual void ApplyLanguage() = 0;
  virtual void UpdateSpeedButtonClick() = 0;  // Reindex
  virtual void StoppenClick() = 0;            // Quit

 protected:
  ~MainWindowHost() = default;
};

}  // namespace vantrel
