#pragma once
// TParOpnameForm: the modal recording window of the parallel-port recorder.
// It claims the printer port named by the setting Comport (21..23: LPT1..LPT3)
// when it is created (a port that cannot be opened throws InOutError and no
// window exists), previews the signal, records one 10-second ECG ("&ECG",
// after which it closes itself) or exercise passes ("&MON") into a new
// recording file of the work directory, and indexes it when it closes. The
// work is ParallelRecordingSession's; the window only shows it. Its texts are
// the same in every language.
//
//   TParOpnameForm form(state);
//   form.SetBounds(0, 0, ScreenWidth(), ScreenHeight());
//   form.ShowModal();

#include <array>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "acquisition/parallel_session.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"
#include "core/app_state.h"

namespace vantrel {

class TParOpnameForm : public TForm {
  Q_OBJECT

 public:
  explicit TParOpnameForm(AppState& state, QWidget* parent = nullptr);
  ~TParOpnameForm() override;

  static constexpr int kHelpContext = 510;
  static constexpr int kTimerInterval = 200;
  static constexpr int kTopPanelHeight = 40;
  static constexpr int kLabelPanelWidth = 33;
  static constexpr int kBottomPanelHeight = 34;

  // The controls, named as the handlers know them.
  QWidget* Panel1;              // top
  QPushButton* CloseSpeedButton;
  QLabel* Label13;              // battery
  QLabel* Label14;              // MON seconds
  QLabel* Label15;              // heart rate
  RadioGroup* RadioGroup1;      // "&ECG", "&MON"
  CheckBox* SaveCheckBox;       // "Save"
  QWidget* Panel2;              // right edge: the lead labels
  std::array<QLabel*, 9> LeadLabels;    // Label1 D1, Label2 D2, Label9 V1, Label3..Label7 V2..V6, Label18 T
  std::array<QLabel*, 3> TripleLabels;  // Label10, Label11, Label12
  RadioGroup* RadioGroup2;      // "Show": the lead triples
  QWidget* Panel3;              // bottom
  QLabel* Label8;               // "Watt"
  QLineEdit* Edit1;
  QLabel* Label16;              // "RR"
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLabel* Label17;              // "BESLUIT"
  QLineEdit* Edit4;             // conclusion
  Timer* Timer1;

  // The handlers.
  void RadioGroup1Click();
  void RadioGroup2Click();
  void Timer1Timer();
  void CloseSpeedButtonClick();

  ParallelRecordingSession& Session() { return *session_; }
  const ImageCanvas& Picture() const { return *canvas_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void FormClose(CloseAction& action) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Sink;

  void RunCloseRoutine();
  void PlaceLeadLabels();
  ExerciseEntries Entries() const;
  void ReportMissingSignal(bool ecg);
  void ReportRejectedEntries(const QStringList& rejected);

  AppState& state_;
  std::unique_ptr<ParallelRecordingSession> session_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unique_ptr<Sink> sink_;
  PictureSurface* display_;
  bool activated_ = false;
  bool missingReported_ = false;  // MON: said once until the signal comes back
};

}  // namespace vantrel
