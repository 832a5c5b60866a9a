/*
 * Holds what both recording windows share: helpers that build the common controls with their
 * object names, places and starting visibility; a `CanvasSink` that draws the readers' output into
 * the off-screen `canvas_`, which `display_` shows; and the exercise-mode layout with its entries
 * read back as `ExerciseEntries`. The `Make*` helpers must run before `ShowExerciseControls`,
 * `Entries`, `StopTicks` or a resize, because those methods dereference the controls the helpers
 * create. The Close button, the close box and destruction all lead to `RunCloseRoutine`.
 */
#include "acquisition/recording_form.h"

#include <algorithm>

#include <QResizeEvent>

#include "acquisition/exercise_averaging.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "core/language.h"
#include "core/settings.h"

namespace vantrel {

// Paints the columns `xFrom`..`xTo`, from the top down to `yTo`, in the picture's own background
// colour. Brush and pen are both set so that the rectangle's outline does not leave a line in
// another colour.
void TRecordingForm::CanvasSink::EraseStrip(int xFrom, int xTo, int yTo) {
  ImageCanvas& c = *form_.canvas_;
  const ColorValue colour = form_.state_.settings.EcgCanvas;
  c.SetBrush({colour, BrushStyle::Solid});
  c.SetPenColor(colour);
  c.Rectangle(xFrom, 0, xTo, yTo);
}

void TRecordingForm::CanvasSink::PlotPixel(int x, int y, uint32_t colour) {
  // The reader's raw 32-bit colour is cast to `ColorValue` with no conversion.
  form_.canvas_->SetPixel(x, y, static_cast<ColorValue>(colour));
}

void TRecordingForm::CanvasSink::ShowBattery(const BatteryLabel& label) {
  form_.Label13->setText(label.text);
  // Only a label whose colour equals `kColourRed` is shown in red; every other colour shows black.
  form_.Label13->setStyleSheet(label.colour == kColourRed ? QStringLiteral("color: red")
                                                          : QStringLiteral("color: black"));
}

// The canvas matches the screen, each side at least 1 pixel so that a zero screen size still gives
// an image, and starts in the `EcgCanvas` colour. `canvas_` is owned by its unique_ptr, while
// `display_` is a Qt child of the form.
TRecordingForm::TRecordingForm(AppState& state, int labelPanelWidth, QWidget* parent)
    : TForm(parent),
      state_(state),
      canvas_(std::make_unique<ImageCanvas>(std::max(1, ScreenWidth()), std::max(1, ScreenHeight()),
                                            state.settings.EcgCanvas)),
      labelPanelWidth_(labelPanelWidth) {
  display_ = new PictureSurface(this);
  display_->ShowCanvas(canvas_.get());
}

TRecordingForm::~TRecordingForm() = default;

void TRecordingForm::MakeModeChoice(QWidget* parent, const QRect& place, int columns) {
  RadioGroup1 = new RadioGroup(QString(), parent);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->SetColumns(columns);
  RadioGroup1->SetItems({QStringLiteral("&ECG"), QStringLiteral("&MON")});
  RadioGroup1->setGeometry(place);
}

void TRecordingForm::MakeSaveBox(QWidget* parent, const QRect& place) {
  SaveCheckBox = new CheckBox(QStringLiteral("Save"), parent);
  SaveCheckBox->setObjectName(QStringLiteral("SaveCheckBox"));
  // It starts ticked and is only hidden, so saving is already on when the exercise mode shows it.
  SaveCheckBox->SetChecked(true);
  SaveCheckBox->setGeometry(place);
  SaveCheckBox->hide();
}

void TRecordingForm::MakeCloseButton(QWidget* parent, const QRect& place) {
  CloseSpeedButton = new QPushButton(QStringLiteral("&Close"), parent);
  CloseSpeedButton->setObjectName(QStringLiteral("CloseSpeedButton"));
  CloseSpeedButton->setGeometry(place);
}

void TRecordingForm::MakeTripleChoice(const QRect& place, QWidget* labelParent,
                                      const std::array<QString, 3>& labelTexts) {
  RadioGroup2 = new RadioGroup(QStringLiteral("Show"), this);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup2->SetItems(TripleChoiceItems());
  RadioGroup2->setGeometry(place);
  RadioGroup2->hide();
  for (int i = 0; i < 3; ++i) {
    // The names come from 10 + i: Label10, Label11, Label12.
    TripleLabels[i] = MakeLabel(QStringLiteral("Label%1").arg(10 + i), labelTexts[i], labelParent);
    TripleLabels[i]->hide();
  }
}

QLabel* TRecordingForm::MakeLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QLabel* TRecordingForm::MakeRateLabel(const QString& name, const QString& text, bool yellow, QWidget* parent) {
  QLabel* label = MakeLabel(name, text, parent);
  if (yellow) label->setStyleSheet(QStringLiteral("background: yellow"));
  label->hide();
  return label;
}

QWidget* TRecordingForm::MakeEntryPanel(const EntryPanelStyle& style) {
  entryPanel_ = new QWidget(this);
  entryPanel_->setObjectName(QLatin1String(style.name));
  if (style.filled) entryPanel_->setAutoFillBackground(true);
  // Every edit box sits 4 pixels from the panel top and is `style.editHeight` high; the labels use
  // `style.labelTop` instead.
  const auto edit = [&](const char* name, int left, int width) {
    auto* box = new QLineEdit(entryPanel_);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(left, 4, width, style.editHeight);
    return box;
  };
  Label8 = MakeLabel(QStringLiteral("Label8"), QStringLiteral("Watt"), entryPanel_);
  Label8->setGeometry(8, style.labelTop, 40, 20);
  Edit1 = edit("Edit1", 50, 60);
  Label16 = MakeLabel(QStringLiteral("Label16"), QStringLiteral("RR"), entryPanel_);
  Label16->setGeometry(120, style.labelTop, 30, 20);
  Edit2 = edit("Edit2", 150, 50);
  Edit3 = edit("Edit3", 206, 50);
  Label17 = MakeLabel(QStringLiteral("Label17"), QStringLiteral("BESLUIT"), entryPanel_);
  Label17->setGeometry(266, style.labelTop, kConclusionLabelWidth, 20);
  // Edit4 starts at 266 + 80 + 4 = 350; `FitConclusionLabel` moves it when Label17 grows.
  Edit4 = edit("Edit4", 266 + kConclusionLabelWidth + kConclusionEditGap, 400);
  entryPanel_->hide();
  return entryPanel_;
}

void TRecordingForm::MakeTimer(int intervalMs) {
  Timer1 = new Timer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->SetInterval(intervalMs);
  // The timer stays stopped until the window enables it; its callback captures `this` and is
  // cleared in `CloseOnDestruction`.
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this] { Timer1Timer(); };
}

void TRecordingForm::ShowExerciseControls(bool exercise) {
  CloseSpeedButton->setVisible(exercise);
  SaveCheckBox->setVisible(exercise);
  Label14->setVisible(exercise);
  Label15->setVisible(exercise);
  entryPanel_->setVisible(exercise);
  // Showing clears the "Show" choice so that no triple is preselected; hiding keeps whatever was
  // chosen.
  if (exercise) RadioGroup2->SetItemIndex(-1);
  RadioGroup2->setVisible(exercise);
}

void TRecordingForm::NameConclusion(bool fromStringTable) {
  // Without the string table, `Taal` 1 or 2 gives "Besluit" and 3 or 4 gives "Conclusion"; any
  // other value keeps the current text, but the label is still refitted.
  const int taal = state_.settings.Taal;
  if (fromStringTable) {
    Label17->setText(StringText(StringId(16, taal)));
  } else if (taal == 1 || taal == 2) {
    Label17->setText(QStringLiteral("Besluit"));
  } else if (taal == 3 || taal == 4) {
    Label17->setText(QStringLiteral("Conclusion"));
  }
  FitConclusionLabel();
}

void TRecordingForm::FitConclusionLabel() {
  // A language's words for the conclusion ("Personal conclusion") can be
  // wider than the designed label: the label grows and its edit box moves
  // along, never under it.
  const int width = std::max(kConclusionLabelWidth, Label17->fontMetrics().horizontalAdvance(Label17->text()) + 4);
  Label17->resize(width, Label17->height());
  Edit4->move(Label17->x() + width + kConclusionEditGap, Edit4->y());
}

void TRecordingForm::StopTicks() {
  Timer1->SetEnabled(false);
  // Close is shown even outside the exercise mode, so the user can still leave once ticking has
  // stopped.
  CloseSpeedButton->show();
}

void TRecordingForm::ReportRejectedEntries(const QStringList& rejected) {
  // An empty list shows no message.
  if (rejected.isEmpty()) return;
  ShowErrorMessage(RejectedEntriesText(rejected));
}

ExerciseEntries TRecordingForm::Entries() const {
  ExerciseEntries e;
  e.workloadCaption = Label8->text();
  e.workload = Edit1->text();
  e.bloodPressureCaption = Label16->text();
  e.bloodPressureFirst = Edit2->text();
  e.bloodPressureSecond = Edit3->text();
  e.conclusionCaption = Label17->text();
  e.conclusion = Edit4->text();
  // The heart rate is read from Label15's displayed text, not from an edit box.
  e.heartRate = Label15->text();
  return e;
}

void TRecordingForm::CloseSpeedButtonClick() {
  // `Close` then reaches `FormClose`, which calls `RunCloseRoutine` a second time, so that routine
  // must act at most once.
  RunCloseRoutine();
  Close();
}

void TRecordingForm::FormClose(CloseAction& action) {
  (void)action;
  RunCloseRoutine();
}

void TRecordingForm::CloseOnDestruction() {
  RunGuarded([this] { RunCloseRoutine(); });
  // The callback is detached after the close routine, so no later tick can call `Timer1Timer`
  // while the derived window is being torn down.
  Timer1->OnTimer = nullptr;
}

void TRecordingForm::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  const int w = event->size().width();
  const int h = event->size().height();
  display_->setGeometry(0, 0, w, h);
  // The panel is pinned to the bottom edge and leaves `labelPanelWidth_` free on the right.
  // Example: an 800×600 client area with a 120-pixel label strip gives a panel at y 566, 680 wide
  // and 34 high. Both values clamp at 0 for tiny windows.
  entryPanel_->setGeometry(0, std::max(0, h - kEntryPanelHeight), std::max(0, w - labelPanelWidth_),
                           kEntryPanelHeight);
}

}  // namespace vantrel
