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

// What the frame readers draw while a block comes in.
class TOpnameForm::Sink : public FrameSink {
 public:
  explicit Sink(TOpnameForm& form) : form_(form) {}
  void FrameDecoded(int index) override {
    if (index < 30 || index % 30 != 0) return;
    DrawLiveSlice(*form_.canvas_, form_.state_.LeadBuffers, index, form_.TraceSettings());
  }
  void EraseStrip(int xFrom, int xTo, int yTo) override {
    ImageCanvas& c = *form_.canvas_;
    const ColorValue colour = form_.state_.settings.EcgCanvas;
    c.SetBrush({colour, BrushStyle::Solid});
    c.SetPenColor(colour);
    c.Rectangle(xFrom, 0, xTo, yTo);
  }
  void PlotPixel(int x, int y, uint32_t colour) override {
    form_.canvas_->SetPixel(x, y, static_cast<ColorValue>(colour));
  }
  void ShowBattery(const BatteryLabel& label) override {
    form_.Label13->setText(label.text);
    form_.Label13->setStyleSheet(label.colour == kColourRed ? QStringLiteral("color: red")
                                                            : QStringLiteral("color: black"));
  }

 private:
  TOpnameForm& form_;
};

namespace {

// Item 0 averages II, V2 and V5: where it is labelled, it is labelled as the
// triple "D2 V2 V5".
constexpr int kItem0LabelTriple = 6;

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAutoFillBackground(false);
  return label;
}

}  // namespace

TOpnameForm::TOpnameForm(AppState& state, QWidget* parent)
    : TForm(parent),
      state_(state),
      session_(std::make_unique<RecordingSession>(state)),
      canvas_(std::make_unique<ImageCanvas>(std::max(1, ScreenWidth()), std::max(1, ScreenHeight()),
                                            state.settings.EcgCanvas)) {
  setObjectName(QStringLiteral("TOpnameForm"));
  sink_ = std::make_unique<Sink>(*this);
  display_ = new PictureSurface(this);
  display_->ShowCanvas(canvas_.get());

  RadioGroup1 = new RadioGroup(QString(), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->SetItems({QStringLiteral("&ECG"), QStringLiteral("&MON")});
  RadioGroup1->setGeometry(8, 8, 90, 70);
  PixelsCheckBox = new CheckBox(QStringLiteral("Pixels"), this);
  PixelsCheckBox->setObjectName(QStringLiteral("PixelsCheckBox"));
  PixelsCheckBox->setGeometry(8, 82, 90, 22);
  Button1 = new QPushButton(QStringLiteral("L"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(104, 8, 24, 24);
  SaveCheckBox = new CheckBox(QStringLiteral("Save"), this);
  SaveCheckBox->setObjectName(QStringLiteral("SaveCheckBox"));
  SaveCheckBox->SetChecked(true);
  SaveCheckBox->setGeometry(104, 38, 90, 22);
  SaveCheckBox->hide();
  CloseSpeedButton = new QPushButton(QStringLiteral("&Close"), this);
  CloseSpeedButton->setObjectName(QStringLiteral("CloseSpeedButton"));
  CloseSpeedButton->setGeometry(104, 64, 90, 26);
  Label13 = MakeLabel(QString(), this);
  Label13->setObjectName(QStringLiteral("Label13"));
  Label13->setGeometry(200, 8, 90, 20);
  Label14 = MakeLabel(QString(), this);
  Label14->setObjectName(QStringLiteral("Label14"));
  if (Variant().colouredRateLabels) Label14->setStyleSheet(QStringLiteral("background: yellow"));
  Label14->setGeometry(200, 32, 60, 20);
  Label14->hide();
  Label15 = MakeLabel(QString(), this);
  Label15->setObjectName(QStringLiteral("Label15"));
  if (Variant().colouredRateLabels) Label15->setStyleSheet(QStringLiteral("background: yellow"));
  Label15->setGeometry(200, 56, 60, 20);
  Label15->hide();
  RadioGroup2 = new RadioGroup(QStringLiteral("Show"), this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup2->SetItems(TripleChoiceItems());
  RadioGroup2->setGeometry(300, 8, 140, 230);
  RadioGroup2->hide();

  BottomPanel = new QWidget(this);
  BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
  Label8 = MakeLabel(QStringLiteral("Watt"), BottomPanel);
  Label8->setObjectName(QStringLiteral("Label8"));
  Label8->setGeometry(8, 6, 40, 20);
  Edit1 = new QLineEdit(BottomPanel);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setGeometry(50, 4, 60, 24);
  Label16 = MakeLabel(QStringLiteral("RR"), BottomPanel);
  Label16->setObjectName(QStringLiteral("Label16"));
  Label16->setGeometry(120, 6, 30, 20);
  Edit2 = new QLineEdit(BottomPanel);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setGeometry(150, 4, 50, 24);
  Edit3 = new QLineEdit(BottomPanel);
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit3->setGeometry(206, 4, 50, 24);
  Label17 = MakeLabel(QStringLiteral("BESLUIT"), BottomPanel);
  Label17->setObjectName(QStringLiteral("Label17"));
  Label17->setGeometry(266, 6, 80, 20);
  Edit4 = new QLineEdit(BottomPanel);
  Edit4->setObjectName(QStringLiteral("Edit4"));
  Edit4->setGeometry(350, 4, 400, 24);
  BottomPanel->hide();

  SpinButton1 = new SpinButton(this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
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
  for (int i = 0; i < 9; ++i) TraceLabels[i] = MakeLabel(QString::fromLatin1(traceNames[i]), this);
  for (int i = 0; i < 3; ++i) {
    TripleLabels[i] = MakeLabel(QString(), this);
    TripleLabels[i]->setObjectName(QStringLiteral("Label%1").arg(10 + i));
    TripleLabels[i]->hide();
  }
  if (Variant().tripleItem0AlsoNamesAverages) {
    // Over the averaged beats: bold, 16 pixels.
    for (QLabel* label : TripleLabels) {
      QFont font = label->font();
      font.setBold(true);
      font.setPixelSize(16);
      label->setFont(font);
    }
  }

  Timer1 = new Timer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->SetInterval(Variant().timerIntervalMs);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this] { Timer1Timer(); };

  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  Connect(Button1, &QPushButton::clicked, this, &TOpnameForm::Button1Click);
  Connect(CloseSpeedButton, &QPushButton::clicked, this, &TOpnameForm::CloseSpeedButtonClick);
}

TOpnameForm::~TOpnameForm() {
  // The close routine is bound to the window's destruction too.
  RunGuarded([this] { RunCloseRoutine(); });
  Timer1->OnTimer = nullptr;
}

int TOpnameForm::RowHeight() const { return ScreenHeight() / Variant().traceRowDivisor; }

void TOpnameForm::FormCreate() {
  const int rowHeight = RowHeight();
  for (int i = 0; i < 9; ++i) TraceLabels[i]->move(TraceLabels[i]->x(), (i + 1) * rowHeight);
  session_->screenHeight = ScreenHeight();
  session_->sink = sink_.get();
}

void TOpnameForm::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  const int w = event->size().width();
  const int h = event->size().height();
  display_->setGeometry(0, 0, w, h);
  SpinButton1->setGeometry(w - 17, 0, 17, 25);
  // The sensitivity box sits left of its buttons, 52 pixels from the right.
  Edit6->setGeometry(w - 52, 2, 20, 21);
  const int rowHeight = RowHeight();
  for (int i = 0; i < 9; ++i) TraceLabels[i]->setGeometry(w - kLabelPanelWidth, (i + 1) * rowHeight, kLabelPanelWidth, 20);
  BottomPanel->setGeometry(0, std::max(0, h - 34), w - kLabelPanelWidth, 34);
}

void TOpnameForm::FitCanvas() {
  const int w = display_->width();
  const int h = display_->height();
  if (w > 1 && h > 1 && (w != canvas_->Width() || h != canvas_->Height()))
    canvas_->Resize(w, h, state_.settings.EcgCanvas);
}

LiveTraceSettings TOpnameForm::TraceSettings() const {
  LiveTraceSettings s;
  s.ecgType = state_.settings.EcgType;
  s.screenHeight = ScreenHeight();
  s.rowDivisor = Variant().traceRowDivisor;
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

ExerciseEntries TOpnameForm::Entries() const {
  ExerciseEntries e;
  e.workloadCaption = Label8->text();
  e.workload = Edit1->text();
  e.bloodPressureCaption = Label16->text();
  e.bloodPressureFirst = Edit2->text();
  e.bloodPressureSecond = Edit3->text();
  e.conclusionCaption = Label17->text();
  e.conclusion = Edit4->text();
  e.heartRate = Label15->text();
  return e;
}

void TOpnameForm::FormActivate() {
  if (activated_) return;
  activated_ = true;
  session_->Begin();
  FitCanvas();
  canvas_->Resize(canvas_->Width(), canvas_->Height(), state_.settings.EcgCanvas);

  IniFile ini{QLatin1String(kSettingsFileName)};
  const QString driver = ini.ReadString(QStringLiteral("SETUP"), QStringLiteral("ComportDriver"), QString());
  const int pixelMode = ini.ReadInteger(QStringLiteral("SETUP"), QStringLiteral("Pixelmode"), 0);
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
    return;
  }
  if (!Variant().highResInsteadOfPixels) PixelsCheckBox->SetChecked(pixelMode == 1);
  session_->AttachPort(std::move(port));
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
    ShowErrorMessage(portError_.isEmpty()
                         ? QStringLiteral("No recording: the recorder's port is not open.")
                         : QStringLiteral("No recording: the recorder's port could not be opened.\n%1").arg(portError_));
    return;
  }
  const RecordingMode mode = item == 0 ? RecordingMode::Ecg : RecordingMode::Mon;
  try {
    session_->ChooseMode(mode);
  } catch (...) {
    RadioGroup1->SetItemIndex(-1);  // no mode: the choice stays open
    throw;
  }
  PixelsCheckBox->hide();
  RadioGroup1->hide();
  if (mode == RecordingMode::Ecg) {
    CloseSpeedButton->hide();
    SaveCheckBox->hide();
    Label14->hide();
    Label15->hide();
    RadioGroup2->hide();
    BottomPanel->hide();
  } else {
    CloseSpeedButton->show();
    SaveCheckBox->show();
    Label14->show();
    Label15->show();
    BottomPanel->show();
    RadioGroup2->SetItemIndex(-1);
    RadioGroup2->show();
    const int taal = state_.settings.Taal;
    if (Variant().conclusionCaptionFromTexts) {
      Label17->setText(StringText(StringId(16, taal)));
    } else {
      if (taal == 1 || taal == 2) Label17->setText(QStringLiteral("Besluit"));
      if (taal == 3 || taal == 4) Label17->setText(QStringLiteral("Conclusion"));
    }
  }
}

void TOpnameForm::PlaceTripleLabels() {
  if (Variant().tripleItem0AlsoNamesAverages) {
    // Beside the rows of the three averaged beats in the right-hand part.
    const int w = width();
    const int h = height();
    constexpr std::array<int, 3> kTwelfths = {1, 4, 7};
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
  for (int i = 0; i < 9; ++i) TraceLabels[i]->setVisible(keepT && i == 8);
  for (QLabel* l : TripleLabels) l->hide();
  const int item = session_->ShownTriple();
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
  session_->ChooseTriple(item);
  ShowTripleLabels();
}

void TOpnameForm::Button1Click() {
  RadioGroup2->SetItemIndex(-1);
  RadioGroup2->show();
  RadioGroup2->raise();
}

void TOpnameForm::Timer1Timer() {
  if (session_->Closed()) return;
  if (Variant().processesMessagesInTick) ProcessMessages();
  // A click on Close while the messages were processed has closed the port.
  if (session_->Closed() || !Timer1->Enabled()) return;
  FitCanvas();
  TickInputs inputs;
  inputs.pixels = PixelsCheckBox->Checked();
  inputs.save = SaveCheckBox->Checked();
  inputs.entries = Entries();
  TickOutcome out;
  try {
    out = session_->Tick(inputs);
  } catch (const PlatformError&) {
    // A record that cannot be stored (disk full, folder gone) would fail
    // again at every record: stop and let the user close the window.
    Timer1->SetEnabled(false);
    CloseSpeedButton->show();
    throw;
  }
  display_->update();
  if (!out.readError.isEmpty()) {
    if (Variant().stopsOnReadFailure) {
      // One message for a failing recorder: the timer stays off (no tick
      // queues another message) and the window offers Close.
      Timer1->SetEnabled(false);
      CloseSpeedButton->show();
    }
    ShowErrorMessage(out.readError);
  }
  if (out.averaged) {
    if (Variant().slopeBeatAverages)
      DrawSlopeAverages(*canvas_, session_->SlopeSums(), out.slopeAverageFound,
                        SlopeAverageLayoutOf(state_.settings, ScreenHeight(), kLabelPanelWidth));
    else
      DrawAverageBeats(*canvas_, state_.AverageBeats, out.detectedRate, TraceSettings());
    Label15->setText(QString::number(session_->LiveHeartRate()));
    Label14->setText(QString::number(session_->ExerciseSeconds()));
    ShowTripleLabels();
  }
  if (!out.rejectedEntries.isEmpty()) ShowErrorMessage(RejectedEntriesText(out.rejectedEntries));
  if (out.ecgDone) CloseSpeedButtonClick();
}

void TOpnameForm::RunCloseRoutine() {
  if (session_->Closed()) return;
  Timer1->SetEnabled(false);
  const CloseOutcome out = session_->Close(PixelsCheckBox->Checked());
  if (!out.errors.isEmpty()) ShowErrorMessage(out.errors.join(QLatin1Char('\n')));
  if (out.batteryLow) Dialogs().ShowMessage(out.batteryWarning);
}

void TOpnameForm::CloseSpeedButtonClick() {
  RunCloseRoutine();
  Close();
}

void TOpnameForm::SpinButton1DownClick() {
  state_.settings.FREQSENS = RecordingFreqSensDown(state_.settings.FREQSENS);
  Edit6->setText(QString::number(state_.settings.FREQSENS));
}

void TOpnameForm::SpinButton1UpClick() {
  state_.settings.FREQSENS = RecordingFreqSensUp(state_.settings.FREQSENS);
  Edit6->setText(QString::number(state_.settings.FREQSENS));
}

void TOpnameForm::FormClose(CloseAction& action) {
  (void)action;
  RunCloseRoutine();
}


void LocaliseOpnameForm(TForm& form, const AppState& state) {
  ApplyLocalisation(form, RunningTexts(state, &OpnameFormTexts, ScreenWidth(), ScreenHeight()));
}

void ShowRecordingWindow(AppState& state) {
  TOpnameForm form(state);
  LocaliseOpnameForm(form, state);
  Sleep(10);
  form.ShowModal();
  // Where the window leaves the port open, it is closed here.
  form.Session().ClosePort();
}

}  // namespace vantrel
