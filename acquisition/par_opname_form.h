#pragma once
// TParOpnameForm: the modal recording window of the parallel-port recorder.
// It claims the printer port named by the setting Comport (21..23: LPT1..LPT3)
// when it is created (a port that cannot be opened throws InOutError and no
// window exists), previews the signal, records one 10-second ECG ("&ECG",
// after which it closes itself) or exercise passes ("&MON") into a new
// recording file of the work directory, and indexes it when it closes. The
// work is ParallelRecordingSession's; the window only shows it. Its texts are
// the same in every language. While a block is read the window's messages are
// processed every 30 samples (a tenth of a second), so it answers during the
// recording; Close and the choices take effect between blocks.
//
//   TParOpnameForm form(state);
//   form.SetBounds(0, 0, ScreenWidth(), ScreenHeight());
//   form.ShowModal();

#include <array>
#include <memory>

#include <QLabel>
#include <QWidget>

#include "acquisition/parallel_session.h"
#include "acquisition/recording_form.h"
#include "platform/parallel_port.h"
#include "core/app_state.h"

namespace vantrel {

class TParOpnameForm : public TRecordingForm {
  Q_OBJECT

 public:
  explicit TParOpnameForm(AppState& state, QWidget* parent = nullptr);
  ~TParOpnameForm() override;

  static constexpr int kTimerInterval = 200;
  static constexpr int kTopPanelHeight = 40;
  static constexpr int kLabelPanelWidth = 33;

  // The controls of this window alone; the others are TRecordingForm's.
  QWidget* Panel1;              // top: Close, the labels, the mode, "Save"
  QWidget* Panel2;              // right edge: the lead labels
  std::array<QLabel*, 9> LeadLabels;    // Label1 D1, Label2 D2, Label9 V1, Label3..Label7 V2..V6, Label18 T
  QWidget* Panel3;              // bottom: the exercise entries

  // The handlers.
  void RadioGroup1Click();
  void RadioGroup2Click();
  void Timer1Timer() override;

  ParallelRecordingSession& Session() { return *session_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Sink;

  TParOpnameForm(AppState& state, std::unique_ptr<ParallelPort> port, QWidget* parent);
  void RunCloseRoutine() override;
  void PlaceLeadLabels();
  void ReportMissingSignal(bool ecg);
  // The block's reading pumps messages (Sink): Close and the mode and triple
  // choices made meanwhile are put off until the block has been read, so a
  // block is never cut and the port never released under it.
  void RunChoicesMadeDuringTick();

  std::unique_ptr<ParallelRecordingSession> session_;
  bool missingReported_ = false;  // MON: said once until the signal comes back
  bool tickRunning_ = false;
  bool modeChosenDuringTick_ = false;
  bool tripleChosenDuringTick_ = false;
  bool closedDuringTick_ = false;
};

}  // namespace vantrel
