#pragma once
// The main window as the command flows see it, without a window: each call
// is logged by name; the loader, the grid fill and Reindex run the real
// routines on the state unless a test replaces them.

#include <functional>
#include <vector>

#include <QStringList>

#include "core/app_state.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "app/main_window_host.h"
#include "app/main_window_logic.h"

namespace vantrel {

class FakeMainWindowHost : public MainWindowHost {
 public:
  explicit FakeMainWindowHost(AppState& state) : state_(state) {}

  bool LoadClick() override {
    calls << "LoadClick";
    return load ? load() : LoadRecordingOfRow(state_, row);
  }
  bool LoadFile(const QString& hostPath) override {
    calls << "LoadFile";
    return LoadRecordingFile(state_, hostPath);
  }
  void EnableAnalysisCommands() override { calls << "EnableAnalysisCommands"; }
  void InitialiseData() override {
    calls << "InitialiseData";
    InitialiseIndexList(state_);
  }
  void SelectGridRow(int r) override { row = r; }
  int SelectedGridRow() const override { return row; }
  void ApplyLanguage() override { calls << "ApplyLanguage"; }
  void UpdateSpeedButtonClick() override {
    calls << "UpdateSpeedButtonClick";
    ReindexWorkDir(state_);
  }
  void StoppenClick() override { calls << "StoppenClick"; }
  void RunActivation() override { calls << "RunActivation"; }
  void ShowStatistics(const std::vector<int>&, const QString&) override { calls << "ShowStatistics"; }
  void SearchLastName(const QString& name) override { calls << "SearchLastName " + name; }

  int row = 1;  // the selected grid row
  QStringList calls;
  std::function<bool()> load;  // replaces the loader when set

 private:
  AppState& state_;
};

}  // namespace vantrel
