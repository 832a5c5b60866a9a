#include "acquisition/par_opname_form.h"

#include <exception>
#include <utility>

#include <QLocale>
#include <QResizeEvent>

#include "acquisition/parallel_reading.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/message_pump.h"
#include "platform/screen.h"
#include "core/settings.h"

namespace vantrel {

// The tick reads its whole block in one go; every 30 samples the picture is
// put on the screen as it grows, so the sweep is seen during the pass, and
// the window's messages are processed, so it answers meanwhile.
class TParOpnameForm::Sink : public CanvasSink {
 public:
  explicit Sink(TParOpnameForm& form) : CanvasSink(form), window_(form) {}
  void FrameDecoded(int index) override {
    if (index % kRepaintSamples != 0) return;
    window_.display_->repaint();
    ProcessMessages();
  }

 private:
  static constexpr int kRepaintSamples = 30;
  TParOpnameForm& window_;
};

// The port first: a port that cannot be opened leaves no window.
TParOpnameForm::TParOpnameForm(AppState& state, QWidget* parent)
    : TParOpnameForm(state, OpenParallelPort(ParallelPortBase(state.settings.Comport)), parent) {}

TParOpnameForm::TParOpnameForm(AppState& state, std::unique_ptr<ParallelPort> port, QWidget* parent)
    : TRecordingForm(state, kLabelPanelWidth, parent),
      session_(std::make_unique<ParallelRecordingSession>(state, std::move(port))) {
  setObjectName(QStringLiteral("TParOpnameForm"));
  // No system menu and no close box: the window ends through Close or by
  // itself after an ECG.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint);
  sink_ = std::make_unique<Sink>(*this);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAutoFillBackground(true);
  MakeCloseButton(Panel1, QRect(4, 6, 80, 28));
  Label13 = MakeLabel(QStringLiteral("Label13"), QString(12, QLatin1Char(' ')), Panel1);
  Label13->setGeometry(92, 10, 90, 20);
  Label14 = MakeRateLabel(QStringLiteral("Label14"), QString(7, QLatin1Char(' ')), /*yellow=*/true, Panel1);
  Label14->setGeometry(186, 10, 56, 20);
  Label15 = MakeRateLabel(QStringLiteral("Label15"), QString(7, QLatin1Char(' ')), /*yellow=*/true, Panel1);
  Label15->setGeometry(246, 10, 56, 20);
  MakeModeChoice(Panel1, QRect(310, 0, 160, 40), 2);
  MakeSaveBox(Panel1, QRect(480, 10, 70, 22));

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setAutoFillBackground(true);
  const std::array<std::pair<const char*, const char*>, 9> leads = {{{"Label1", "D1"}, {"Label2", "D2"},
                                                                    {"Label9", "V1"}, {"Label3", "V2"},
                                                                    {"Label4", "V3"}, {"Label5", "V4"},
                                                                    {"Label6", "V5"}, {"Label7", "V6"},
                                                                    {"Label18", "T"}}};
  for (size_t i = 0; i < leads.size(); ++i)
    LeadLabels[i] = MakeLabel(QLatin1String(leads[i].first), QLatin1String(leads[i].second), Panel2);
  MakeTripleChoice(QRect(8, kTopPanelHeight + 8, 150, 230), Panel2,
                   {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3")});

  Panel3 = MakeEntryPanel({"Panel3", /*labelTop=*/7, /*editHeight=*/26, /*filled=*/true});

  MakeTimer(kTimerInterval);

  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  Connect(CloseSpeedButton, &QPushButton::clicked, this, &TParOpnameForm::CloseSpeedButtonClick);
}

TParOpnameForm::~TParOpnameForm() {
  // The close routine is bound to the window's destruction too.
  CloseOnDestruction();
}

void TParOpnameForm::FormCreate() {
  session_->screenHeight = ScreenHeight();
  session_->decimalSeparator = QLocale().decimalPoint();
  session_->sink = sink_.get();
  PlaceLeadLabels();
}

void TParOpnameForm::resizeEvent(QResizeEvent* event) {
  TRecordingForm::resizeEvent(event);
  const int w = event->size().width();
  const int h = event->size().height();
  Panel1->setGeometry(0, 0, w, kTopPanelHeight);
  Panel2->setGeometry(std::max(0, w - kLabelPanelWidth), kTopPanelHeight, kLabelPanelWidth,
                      std::max(0, h - kTopPanelHeight));
  // The picture takes the client area until a recording draws on it.
  if (session_->Mode() == ParallelMode::None && w > 1 && h > 1 &&
      (w != canvas_->Width() || h != canvas_->Height()))
    canvas_->Resize(w, h, state_.settings.EcgCanvas);
  session_->clientHeight = canvas_->Height();
  PlaceLeadLabels();
}

void TParOpnameForm::PlaceLeadLabels() {
  // Beside the traces at mid-scale (2048 shr 3) of rows -1..7, and the
  // averages at rows 2, 4 and 8, in the panel's own coordinates.
  const int rowHeight = ParallelRowHeight(state_.settings.EcgType, ScreenHeight());
  for (int i = 0; i < 9; ++i)
    LeadLabels[i]->setGeometry(4, 256 + (i - 1) * rowHeight - kTopPanelHeight - 8, kLabelPanelWidth - 4, 16);
  const int averageRow = ScreenHeight() / 12;
  constexpr std::array<int, 3> kFactors = {2, 4, 8};
  for (int i = 0; i < 3; ++i)
    TripleLabels[i]->setGeometry(4, kFactors[i] * averageRow - kTopPanelHeight, kLabelPanelWidth - 4, 16);
}

void TParOpnameForm::FormActivate() {
  // Once: a second activation would restart the pass under an open file.
  if (activated_) return;
  activated_ = true;
  session_->Activate();
  session_->clientHeight = canvas_->Height();
  canvas_->Resize(canvas_->Width(), canvas_->Height(), state_.settings.EcgCanvas);
  Timer1->SetEnabled(true);
}

void TParOpnameForm::RadioGroup1Click() {
  if (tickRunning_) {
    modeChosenDuringTick_ = true;
    return;
  }
  const int item = RadioGroup1->ItemIndex();
  if (item < 0 || session_->Closed()) return;
  // The choice cannot be changed, also when the file cannot be made: then
  // nothing is recorded and Close ends the window.
  RadioGroup1->hide();
  const ParallelMode mode = item == 0 ? ParallelMode::Ecg : ParallelMode::Mon;
  session_->ChooseMode(mode);
  ShowExerciseControls(mode == ParallelMode::Mon);
  if (mode == ParallelMode::Mon) {
    RadioGroup2->raise();
    NameConclusion(/*fromStringTable=*/false);  // this window is not localised
  } else {
    Timer1->SetEnabled(true);
  }
}

void TParOpnameForm::RadioGroup2Click() {
  if (tickRunning_) {
    tripleChosenDuringTick_ = true;
    return;
  }
  const int item = RadioGroup2->ItemIndex();
  if (item < 0 || session_->Closed()) return;
  session_->ChooseTriple(item);
  RadioGroup2->hide();
  for (int i = 0; i < 8; ++i) LeadLabels[i]->hide();  // "T" stays
  const std::array<QString, 3> captions = TripleLeadCaptions(item);
  for (int i = 0; i < 3; ++i) {
    TripleLabels[i]->setText(captions[i]);
    TripleLabels[i]->show();
  }
}

void TParOpnameForm::ReportMissingSignal(bool ecg) {
  const QString text =
      QStringLiteral("No signal from the recorder on %1: every lead stayed constant or all leads were the same. "
                     "Check that the recorder is connected and switched on, and that the recorder type in the "
                     "setup is right.")
          .arg(session_->PortName());
  ShowErrorMessage(text + (ecg ? QStringLiteral(" The ECG was not stored.")
                               : QStringLiteral(" Passes without a signal are not stored.")));
}

void TParOpnameForm::Timer1Timer() {
  if (session_->Closed() || !Timer1->Enabled()) return;
  ParallelTickInputs inputs;
  inputs.save = SaveCheckBox->Checked();
  inputs.entries = Entries();
  ParallelTickOutcome out;
  std::exception_ptr failure;
  tickRunning_ = true;
  try {
    out = TickSession(*session_, inputs);
  } catch (...) {
    failure = std::current_exception();
  }
  tickRunning_ = false;
  if (failure) {
    RunChoicesMadeDuringTick();
    std::rethrow_exception(failure);
  }
  if (out.averaged) {
    DrawSlopeAverages(*canvas_, session_->Sums(), out.averageFound,
                      SlopeAverageLayoutOf(state_.settings, ScreenHeight(), kLabelPanelWidth));
    Label15->setText(QString::number(session_->MonRate()));
    Label14->setText(QString::number(session_->MonSeconds()));
    display_->update();
  }
  if (!out.settingsError.isEmpty()) ShowErrorMessage(out.settingsError);
  if (!out.delayNotice.isEmpty()) Dialogs().ShowMessage(out.delayNotice);
  if (out.passEnded) {
    if (out.signalMissing && (out.ecgDone || !missingReported_)) ReportMissingSignal(out.ecgDone);
    if (out.averaged) missingReported_ = out.signalMissing;
  }
  ReportRejectedEntries(out.rejectedEntries);
  if (out.ecgDone) CloseSpeedButtonClick();
  RunChoicesMadeDuringTick();
}

void TParOpnameForm::RunChoicesMadeDuringTick() {
  // In the order a user makes them: the mode, the triple, Close.
  if (std::exchange(modeChosenDuringTick_, false)) RadioGroup1Click();
  if (std::exchange(tripleChosenDuringTick_, false)) RadioGroup2Click();
  if (std::exchange(closedDuringTick_, false)) RunCloseRoutine();
}

void TParOpnameForm::RunCloseRoutine() {
  if (tickRunning_) {
    // Close itself has gone on: the window goes once the block is read.
    closedDuringTick_ = true;
    return;
  }
  if (session_->Closed()) return;
  Timer1->SetEnabled(false);
  const ParallelCloseOutcome out = session_->Close(Entries());
  ReportRejectedEntries(out.rejectedEntries);
  if (!out.errors.isEmpty()) ShowErrorMessage(out.errors.join(QLatin1Char('\n')));
}

}  // namespace vantrel
