#pragma once
// TStatisticsForm: the walk of the population statistics over the recording
// list (analysis/population_statistics.h), with its progress and a Stop
// button. The walk runs on the user-interface thread in slices of a few tens
// of milliseconds between which the window's own loop handles paints and
// clicks, so the bar moves and Stop answers; the window is modal, so nothing
// else can change the list or the current recording meanwhile. When the walk
// ends (all rows walked, Stop, the close box, or a formula the evaluator
// refuses) the rows found so far go into StatisticsRows and the window
// closes; rows that could not be loaded are named in one message.

#include <memory>
#include <optional>

#include "analysis/population_statistics.h"
#include "core/app_state.h"
#include "platform/form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vantrel {

class Timer;

class TStatisticsForm : public TForm {
  Q_OBJECT

 public:
  // The walk's time slice: the loop gets control back at least this often.
  static constexpr int kSliceMs = 40;

  explicit TStatisticsForm(AppState& state, QWidget* parent = nullptr);
  ~TStatisticsForm() override;

  // --- handlers --------------------------------------------------------------------
  void Timer1Timer();  // one slice of the walk
  void StopButtonClick();

  const StatisticsWalk& Walk() const { return walk_; }
  bool Finished() const { return finished_; }

  // --- controls ----------------------------------------------------------------------
  QLabel* Label1;               // rows walked, matches
  QProgressBar* ProgressBar1;
  QPushButton* StopButton;
  Timer* Timer1;

 protected:
  void FormActivate() override;
  bool FormCloseQuery() override;

 private:
  void ShowProgress();
  // Ends the walk and closes the window.
  void Finish(bool stopped);
  // Ends the walk: the rows found so far go into the state.
  void EndWalk(bool stopped);

  AppState& state_;
  StatisticsWalk walk_;
  bool started_ = false;
  bool finished_ = false;
};

// Creates the window over state.EcgIndexList with the selection of the last
// designer OK, shows it modally until the walk ends and frees it.
void OpenStatisticsForm(AppState& state);

}  // namespace vantrel
