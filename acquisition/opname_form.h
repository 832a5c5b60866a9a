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
#include "acquisition/recording_session.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "core/app_state.h"

namespace vantrel {

class TOpnameForm : public TForm {
  Q_OBJECT

 public:
  explicit TOpnameForm(AppState& state, QWidget* parent = nullptr);
  ~TOpnameForm() override;

  static constexpr int kHelpContext = 510;
  static constexpr int kLabelPanelWidth = 40;  // the trace labels at the right edge

  // The controls, named as the handlers and the localiser know them.
  RadioGroup* RadioGroup1;      // "&ECG", "&MON"
  CheckBox* PixelsCheckBox;     // "Pixels"
  QPushButton* Button1;         // "L"
  CheckBox* SaveCheckBox;       // "Save"
  QPushButton* CloseSpeedButton;
  QLabel* Label13;              // battery
  QLabel* Label14;              // elapsed seconds
  QLabel* Label15;              // heart rate
  RadioGroup* RadioGroup2;      // "Show": the lead triples
  QWidget* BottomPanel;
  QLabel* Label8;               // "Watt"
  QLineEdit* Edit1;             // workload
  QLabel* Label16;              // "RR"
  QLineEdit* Edit2;             // blood pressure, first number
  QLineEdit* Edit3;             // blood pressure, second number
  QLabel* Label17;              // "BESLUIT"
  QLineEdit* Edit4;             // conclusion
  SpinButton* SpinButton1;      // FREQSENS down and up (sensitivitySpin only)
  QLineEdit* Edit6;             // FREQSENS (sensitivitySpin only; never read back)
  std::array<QLabel*, 9> TraceLabels;   // D1, D2, V1..V6, T
  std::array<QLabel*, 3> TripleLabels;  // Label10..Label12: the three leads of a triple
  Timer* Timer1;

  // The handlers.
  void RadioGroup1Click();
  void RadioGroup2Click();
  void Button1Click();
  void Timer1Timer();
  void CloseSpeedButtonClick();
  void SpinButton1DownClick();
  void SpinButton1UpClick();

  RecordingSession& Session() { return *session_; }
  const ImageCanvas& Picture() const { return *canvas_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void FormClose(CloseAction& action) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Sink;

  void RunCloseRoutine();
  void ShowTripleLabels();
  void PlaceTripleLabels();
  int RowHeight() const;
  const RecordingWindowProfile& Variant() const { return state_.Profile().recording; }
  void FitCanvas();
  LiveTraceSettings TraceSettings() const;
  ExerciseEntries Entries() const;

  AppState& state_;
  std::unique_ptr<RecordingSession> session_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unique_ptr<Sink> sink_;
  PictureSurface* display_;
  bool activated_ = false;
  QString portError_;  // why the port could not be opened
};

// Puts the window's texts (OpnameFormTexts) for the running program on it.
void LocaliseOpnameForm(TForm& form, const AppState& state);

// The new-recording command's window: created, localised, shown modally; the
// port closed once it has returned. Edit6 keeps its left edge at the
// window's width - 52, 20 wide.
void ShowRecordingWindow(AppState& state);

}  // namespace vantrel
