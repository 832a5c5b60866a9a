#pragma once
// TOpnameForm: the modal recording window. It opens the recorder's port,
// previews the signal, records one 10-second ECG ("&ECG") or an exercise
// sequence ("&MON") into a new recording file of the work directory and
// indexes it when it closes. The work is RecordingSession's; the drawing is
// live_traces.h's, into an image the window shows. What the programs do
// differently in it (timer, spike limits, trace layout, lead means, line
// settings, labels, a failed block, the sensitivity buttons, HIGHRES) is
// ProgramProfile::recording. Where the profile has the opener close the port
// (portClosedByOpener), the window's close leaves it open and
// ShowRecordingWindow closes it after the modal window has returned.
//
//   TOpnameForm form(state);
//   LocaliseOpnameForm(form, state);
//   form.ShowModal();

#include <array>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "acquisition/live_traces.h"
#include "acquisition/recording_form.h"
#include "acquisition/recording_session.h"
#include "platform/controls.h"
#include "core/app_state.h"
#include "core/program_profile.h"

namespace vantrel {

class TOpnameForm : public TRecordingForm {
  Q_OBJECT

 public:
  explicit TOpnameForm(AppState& state, QWidget* parent = nullptr);
  ~TOpnameForm() override;

  static constexpr int kLabelPanelWidth = 40;  // the trace labels at the right edge

  // The controls of this window alone; the others are TRecordingForm's.
  CheckBox* PixelsCheckBox;     // "Pixels"
  QPushButton* Button1;         // "L"
  QWidget* BottomPanel;         // the exercise entries
  SpinButton* SpinButton1;      // FREQSENS down and up (sensitivitySpin only)
  QLineEdit* Edit6;             // FREQSENS (sensitivitySpin only; never read back)
  std::array<QLabel*, 9> TraceLabels;   // D1, D2, V1..V6, T

  // The handlers.
  void RadioGroup1Click();
  void RadioGroup2Click();
  void Button1Click();
  void Timer1Timer() override;
  void SpinButton1DownClick();
  void SpinButton1UpClick();

  RecordingSession& Session() { return *session_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Sink;

  void RunCloseRoutine() override;
  void ShowTripleLabels();
  void PlaceTripleLabels();
  int RowHeight() const;
  const RecordingWindowProfile& Variant() const { return state_.Profile().recording; }
  void FitCanvas();
  LiveTraceSettings TraceSettings() const;

  std::unique_ptr<RecordingSession> session_;
  QString portError_;  // why the port could not be opened
};

// Puts the window's texts (OpnameFormTexts) for the running program on it.
void LocaliseOpnameForm(TForm& form, const AppState& state);

// The new-recording command's window: created, localised, shown modally; the
// port closed once it has returned. Edit6 keeps its left edge at the
// window's width - 52, 20 wide.
void ShowRecordingWindow(AppState& state);

}  // namespace vantrel
