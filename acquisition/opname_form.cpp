/*
 * Runs the serial recording window. The constructor builds the controls, and FormCreate hands the
 * session the screen height and the Sink. FormActivate then begins the session, opens the port and
 * enables the timer. Each Timer1 tick passes the Pixels and Save boxes and the exercise entries to
 * TickSession; as frames decode, the Sink draws a live slice every 30 samples, and after an
 * average the tick draws the averaged beats and refreshes the labels. A mode can be chosen only
 * with the port open, while the triple choice, reopened by Button1, changes both the labels and
 * what TraceSettings gives the drawing.
 */
#include "acquisition/opname_form.h"

#include <QFont>
#include <QResizeEvent>

#include "acquisition/opname_texts.h"
#include "platform/apply_localisation.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/ini_file.h"
#include "platform/message_pump.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "core/language.h"
#include "core/settings.h"

namespace vantrel {

// The live traces follow the frames as a block comes in.
class TOpnameForm::Sink : public CanvasSink {
 public:
  explicit Sink(TOpnameForm& form) : CanvasSink(form), window_(form) {}
  void FrameDecoded(int index) override {
    // Slices end at samples 30, 60, 90 and so on; index 0 or 45 returns without drawing, which
    // keeps DrawLiveSlice's rule that a >= 30 and a mod 30 = 0.
    if (index < 30 || index % 30 != 0) return;
    // TraceSettings is built afresh for each slice, so a mode or triple chosen since the last
    // slice shows from the next one.
    DrawLiveSlice(*window_.canvas_, window_.state_.LeadBuffers, index, window_.TraceSettings());
  }

 private:
  TOpnameForm& window_;
};

namespace {

// Item 0 averages II, V2 and V5: where it is labelled, it is labelled as the
// triple "D2 V2 V5".
constexpr int kItem0LabelTriple = 6;

}  // namespace

TOpnameForm::TOpnameForm(AppState& state, QWidget* parent)
    : TRecordingForm(state, kLabelPanelWidth, parent), session_(std::make_unique<RecordingSession>(state)) {
  setObjectName(QStringLiteral("TOpnameForm"));
  // The sink only reaches the session in FormCreate; until then decoded frames draw nothing
  // through it.
  sink_ = std::make_unique<Sink>(*this);

  MakeModeChoice(this, QRect(8, 8, 90, 70), 1);
  PixelsCheckBox = new CheckBox(QStringLiteral("Pixels"), this);
  PixelsCheckBox->setObjectName(QStringLiteral("PixelsCheckBox"));
  PixelsCheckBox->setGeometry(8, 82, 90, 22);
  Button1 = new QPushButton(QStringLiteral("L"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(104, 8, 24, 24);
  // Wide enough for the longest caption ("Sauvegarder"); the seconds and
  // heart-rate labels sit right of it.
  MakeSaveBox(this, QRect(104, 38, 104, 22));
  MakeCloseButton(this, QRect(104, 64, 90, 26));
  Label13 = MakeLabel(QStringLiteral("Label13"), QString(), this);
  Label13->setGeometry(200, 8, 90, 20);
  // After each averaged block Timer1Timer writes the exercise seconds into Label14 and the live
  // heart rate into Label15.
  Label14 = MakeRateLabel(QStringLiteral("Label14"), QString(), Variant().colouredRateLabels, this);
  Label14->setGeometry(212, 32, 60, 20);
  Label15 = MakeRateLabel(QStringLiteral("Label15"), QString(), Variant().colouredRateLabels, this);
  Label15->setGeometry(212, 56, 60, 20);
  MakeTripleChoice(QRect(300, 8, 140, 230), this, {});

  BottomPanel = MakeEntryPanel({"BottomPanel", /*labelTop=*/6, /*editHeight=*/24, /*filled=*/false});

  SpinButton1 = new SpinButton(this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  // Placed against the screen's right edge for now; resizeEvent moves it to the window's own
  // width.
  SpinButton1->setGeometry(ScreenWidth() - 17, 0, 17, 25);
  SpinButton1->OnDownClick = [this] { SpinButton1DownClick(); };
  SpinButton1->OnUpClick = [this] { SpinButton1UpClick(); };
  Edit6 = new QLineEdit(this);
  Edit6->setObjectName(QStringLiteral("Edit6"));
  // What is typed here would not be used: the buttons set the value.
  Edit6->setReadOnly(true);
  Edit6->setGeometry(ScreenWidth() - 52, 2, 20, 21);
  if (!Variant().sensitivitySpin) {
    SpinButton1->hide();
    Edit6->hide();
  }
  if (Variant().highResInsteadOfPixels) PixelsCheckBox->hide();  // no pixel mode

  const char* traceNames[9] = {"D1", "D2", "V1", "V2", "V3", "V4", "V5", "V6", "T"};
  // The order follows traceNames, so index 8 is T, the label ShowTripleLabels may keep.
  for (int i = 0; i < 9; ++i) TraceLabels[i] = MakeLabel(QString(), QString::fromLatin1(traceNames[i]), this);
  if (Variant().tripleItem0AlsoNamesAverages) {
    // Over the averaged beats: bold, 16 pixels.
    for (QLabel* label : TripleLabels) {
      QFont font = label->font();
      font.setBold(true);
      font.setPixelSize(16);
      label->setFont(font);
    }
  }

  // The timer is only enabled at the end of FormActivate, after the port has been opened and
  // attached.
  MakeTimer(Variant().timerIntervalMs);

  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  Connect(Button1, &QPushButton::clicked, this, &TOpnameForm::Button1Click);
  Connect(CloseSpeedButton, &QPushButton::clicked, this, &TOpnameForm::CloseSpeedButtonClick);
}

TOpnameForm::~TOpnameForm() {
  // The close routine is bound to the window's destruction too.
  CloseOnDestruction();
}

// Integer division: a 768-pixel screen with divisor 11 gives 69-pixel rows.
int TOpnameForm::RowHeight() const { return ScreenHeight() / Variant().traceRowDivisor; }

void TOpnameForm::FormCreate() {
  const int rowHeight = RowHeight();
  // Label i sits at i + 1 rows: with 69-pixel rows D1 is at 69, D2 at 138 and T at 621.
  for (int i = 0; i < 9; ++i) TraceLabels[i]->move(TraceLabels[i]->x(), (i + 1) * rowHeight);
  session_->screenHeight = ScreenHeight();
  session_->sink = sink_.get();
}

void TOpnameForm::resizeEvent(QResizeEvent* event) {
  TRecordingForm::resizeEvent(event);
  const int w = event->size().width();
  SpinButton1->setGeometry(w - 17, 0, 17, 25);
  // The sensitivity box sits left of its buttons, 52 pixels from the right.
  Edit6->setGeometry(w - 52, 2, 20, 21);
  const int rowHeight = RowHeight();
  // Each label fills the 40-pixel panel at the right edge: a 1024-wide window puts them at x 984.
  for (int i = 0; i < 9; ++i) TraceLabels[i]->setGeometry(w - kLabelPanelWidth, (i + 1) * rowHeight, kLabelPanelWidth, 20);
}

void TOpnameForm::FitCanvas() {
  const int w = display_->width();
  const int h = display_->height();
  // A display of 1 pixel or less in either direction is skipped, and an unchanged size makes no
  // Resize call, so a tick leaves the drawn canvas as it is.
  if (w > 1 && h > 1 && (w != canvas_->Width() || h != canvas_->Height()))
    canvas_->Resize(w, h, state_.settings.EcgCanvas);
}

LiveTraceSettings TOpnameForm::TraceSettings() const {
  LiveTraceSettings s;
  s.ecgType = state_.settings.EcgType;
  s.screenHeight = ScreenHeight();
  s.rowDivisor = Variant().traceRowDivisor;
  // Lead means are drawn only where the profile uses them; otherwise each lead gets the fixed
  // offsets.
  s.fixedOffsets = !Variant().usesLeadMeans;
  s.lateSmoothed = Variant().lateSmoothedLiveView;
  s.filter = state_.settings.Filter;
  s.d3Raise = Variant().d3TraceRaise;
  s.canvasColour = state_.settings.EcgCanvas;
  s.penColour = state_.settings.EcgPenColor;
  s.gridColour = state_.settings.EcgGridColor;
  s.ecgMode = session_->Mode() == RecordingMode::Ecg;
  s.shownTriple = session_->ShownTriple();
  s.leadMeans = state_.LeadMeans;
  s.labelPanelWidth = kLabelPanelWidth;
  return s;
}

void TOpnameForm::FormActivate() {
  // Only the first activation begins the session and opens the port; later activations return
  // here.
  if (activated_) return;
  activated_ = true;
  session_->Begin();
  FitCanvas();
  canvas_->Resize(canvas_->Width(), canvas_->Height(), state_.settings.EcgCanvas);

  // The driver and pixel mode are read from the settings file on each first activation, not kept
  // in settings.
  const IniFile ini{QLatin1String(kSettingsFileName)};
  const QString driver = ReadTextSetting(ini, kKeyComportDriver);
  const int pixelMode = ReadIntegerSetting(ini, kKeyPixelmode);
  auto port = std::make_unique<TermiosSerialPort>();
  try {
    // Without the settings the port runs at the recorder's 115200, no parity.
    port->Open(RecorderLineSettings(driver, state_.settings.Comport,
                                    Variant().usesBaudrateSetting ? state_.settings.Baudrate : 115200,
                                    Variant().usesParitySetting ? state_.settings.Parity : 0));
  } catch (const PlatformError& e) {
    // The window stays open without a running timer; Close still works.
    portError_ = e.Message();
    ShowErrorMessage(portError_);
    // Returning before AttachPort and before the timer is enabled; portError_ is what
    // RadioGroup1Click reports when a mode is chosen.
    return;
  }
  // Only a stored pixel mode of 1 checks the box; any other value leaves it unchecked.
  if (!Variant().highResInsteadOfPixels) PixelsCheckBox->SetChecked(pixelMode == 1);
  session_->AttachPort(std::move(port));
  // The Label13 control is hidden for EcgType 2 and above.
  if (state_.settings.EcgType >= 2) Label13->hide();
  if (Variant().sensitivitySpin) Edit6->setText(QString::number(state_.settings.FREQSENS));
  PlaceTripleLabels();
  Timer1->SetEnabled(true);
}

void TOpnameForm::RadioGroup1Click() {
  const int item = RadioGroup1->ItemIndex();
  if (item < 0) return;
  if (!session_->PortOpen()) {
    // Nothing can be recorded: the choice stays open and Close stays shown.
    RadioGroup1->SetItemIndex(-1);
    // An empty portError_ means no opening failure was recorded, so the shorter message is shown.
    ShowErrorMessage(portError_.isEmpty()
                         ? QStringLiteral("No recording: the recorder's port is not open.")
                         : QStringLiteral("No recording: the recorder's port could not be opened.\n%1").arg(portError_));
    return;
  }
  // Item 0 records an ECG; any other item runs the exercise mode.
  const RecordingMode mode = item == 0 ? RecordingMode::Ecg : RecordingMode::Mon;
  try {
    session_->ChooseMode(mode);
  } catch (...) {
    RadioGroup1->SetItemIndex(-1);  // no mode: the choice stays open
    // The exception goes on to the caller; the mode controls stay shown so another choice can be
    // made.
    throw;
  }
  // With a mode running, the mode group and Pixels box are hidden, so a mode is chosen once per
  // window.
  PixelsCheckBox->hide();
  RadioGroup1->hide();
  ShowExerciseControls(mode == RecordingMode::Mon);
  if (mode == RecordingMode::Mon) NameConclusion(Variant().conclusionCaptionFromTexts);
}

void TOpnameForm::PlaceTripleLabels() {
  if (Variant().tripleItem0AlsoNamesAverages) {
    // Beside the rows of the three averaged beats in the right-hand part.
    const int w = width();
    const int h = height();
    constexpr std::array<int, 3> kTwelfths = {1, 4, 7};
    // At 18/20 of the width and 1, 4 and 7 twelfths of the height: a 1000 × 720 window gives x 900
    // and y 60, 240 and 420.
    for (int k = 0; k < 3; ++k) TripleLabels[k]->setGeometry(w * 18 / 20, h * kTwelfths[k] / 12, 40, 20);
    return;
  }
  const int rowHeight = RowHeight();
  constexpr std::array<int, 3> kRows = {1, 3, 5};  // beside the traces drawn at -1, +1, +3 rows
  for (int k = 0; k < 3; ++k)
    TripleLabels[k]->setGeometry(width() - kLabelPanelWidth, kRows[k] * rowHeight, kLabelPanelWidth, 20);
}

void TOpnameForm::ShowTripleLabels() {
  RadioGroup2->hide();
  // Where the T label stays, it stays with the triple labels.
  const bool keepT = Variant().tripleItem0ShowsTripleLabels;
  const bool namesItem0 = Variant().tripleItem0AlsoNamesAverages;
  // All trace labels are hidden except T, and only where the profile keeps it.
  for (int i = 0; i < 9; ++i) TraceLabels[i]->setVisible(keepT && i == 8);
  for (QLabel* l : TripleLabels) l->hide();
  const int item = session_->ShownTriple();
  // Triple 0, the nine-trace view, without T kept shows all nine labels; it goes on to the triple
  // labels only where item 0 also names the averages.
  if (item <= 0 && !keepT) {
    for (QLabel* l : TraceLabels) l->show();
    if (!namesItem0) return;
  }
  // "D1 D2 V1-V6" keeps drawing all leads, yet labels itself D2, V2, V5.
  const LeadTriple& t = TripleOf(item <= 0 ? kItem0LabelTriple : item);
  PlaceTripleLabels();
  for (int k = 0; k < 3; ++k) {
    TripleLabels[k]->setText(QString::fromLatin1(t.names[k]));
    TripleLabels[k]->show();
  }
}

void TOpnameForm::RadioGroup2Click() {
  const int item = RadioGroup2->ItemIndex();
  if (item < 0) return;
  // The session's triple is set before the labels are placed, since ShowTripleLabels reads it back
  // from the session.
  session_->ChooseTriple(item);
  ShowTripleLabels();
}

void TOpnameForm::Button1Click() {
  // The choice reopens with no item selected, raised above its sibling widgets.
  RadioGroup2->SetItemIndex(-1);
  RadioGroup2->show();
  RadioGroup2->raise();
}

void TOpnameForm::Timer1Timer() {
  // A closed session does no more work, even if a tick was already queued.
  if (session_->Closed()) return;
  if (Variant().processesMessagesInTick) ProcessMessages();
  // A click on Close while the messages were processed has closed the port.
  if (session_->Closed() || !Timer1->Enabled()) return;
  // The canvas follows the display's size before the tick draws into it.
  FitCanvas();
  TickInputs inputs;
  inputs.pixels = PixelsCheckBox->Checked();
  inputs.save = SaveCheckBox->Checked();
  inputs.entries = Entries();
  const TickOutcome out = TickSession(*session_, inputs);
  if (!out.readError.isEmpty()) {
    // One message for a failing recorder: no tick queues another.
    if (Variant().stopsOnReadFailure) StopTicks();
    ShowErrorMessage(out.readError);
  }
  if (out.averaged) {
    // The profile picks one of two averaged-beat drawings; the labels and triple labels are
    // updated after either.
    if (Variant().slopeBeatAverages)
      DrawSlopeAverages(*canvas_, session_->SlopeSums(), out.slopeAverageFound,
                        SlopeAverageLayoutOf(state_.settings, ScreenHeight(), kLabelPanelWidth));
    else
      DrawAverageBeats(*canvas_, state_.AverageBeats, out.detectedRate, TraceSettings());
    Label15->setText(QString::number(session_->LiveHeartRate()));
    Label14->setText(QString::number(session_->ExerciseSeconds()));
    ShowTripleLabels();
  }
  ReportRejectedEntries(out.rejectedEntries);
  // A finished ECG closes the window through the Close button's handler, after this tick's labels
  // and messages.
  if (out.ecgDone) CloseSpeedButtonClick();
}

void TOpnameForm::RunCloseRoutine() {
  // This guard lets the routine run once, whether it is reached through Close or through
  // destruction.
  if (session_->Closed()) return;
  // The timer stops before the session closes, so no tick runs on a closed session.
  Timer1->SetEnabled(false);
  const CloseOutcome out = session_->Close(PixelsCheckBox->Checked());
  // All close errors are shown in one message, one per line, before any low-battery warning.
  if (!out.errors.isEmpty()) ShowErrorMessage(out.errors.join(QLatin1Char('\n')));
  if (out.batteryLow) Dialogs().ShowMessage(out.batteryWarning);
}

void TOpnameForm::SpinButton1DownClick() {
  // The new value goes into the settings and is shown in the read-only box, which only displays
  // it.
  state_.settings.FREQSENS = RecordingFreqSensDown(state_.settings.FREQSENS);
  Edit6->setText(QString::number(state_.settings.FREQSENS));
}

void TOpnameForm::SpinButton1UpClick() {
  state_.settings.FREQSENS = RecordingFreqSensUp(state_.settings.FREQSENS);
  Edit6->setText(QString::number(state_.settings.FREQSENS));
}


void LocaliseOpnameForm(TForm& form, const AppState& state) {
  ApplyLocalisation(form, RunningTexts(state, &OpnameFormTexts, ScreenWidth(), ScreenHeight()));
}

void ShowRecordingWindow(AppState& state) {
  TOpnameForm form(state);
  LocaliseOpnameForm(form, state);
  // The form lives on this stack frame: it is destroyed when the function returns, after ClosePort
  // has run.
  Sleep(10);
  form.ShowModal();
  // Where the window leaves the port open, it is closed here.
  form.Session().ClosePort();
}

}  // namespace vantrel
