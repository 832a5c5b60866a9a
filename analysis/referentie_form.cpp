#include "analysis/referentie_form.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/referentie_texts.h"
#include "core/language.h"
#include "core/window_texts.h"
#include "platform/apply_localisation.h"
#include "platform/canvas.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/fonts.h"
#include "platform/screen.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {

namespace {

constexpr int kLastColumn = kLeadSamples - 1;  // the traces hold samples 0..3000
constexpr int kTopRow = 3;                      // trace baselines in rows of H div 18
constexpr int kBottomRow = 7;
constexpr int kGridColumnWidth = 80;
constexpr int kGridRowHeight = 22;

const QString kPShown = QStringLiteral("P+");
const QString kPHidden = QStringLiteral("P-");

// The marker colour of a point: P green, QRS red, T blue.
ColorValue PointColor(int item) {
  if (item == kPOnset || item == kPEnd) return clGreen;
  if (item == kQrsOnset || item == kQrsEnd) return clRed;
  return clBlue;
}

bool IsPItem(int item) { return item == kPOnset || item == kPEnd; }

// Children of the drawing area keep their mouse presses: a click on the
// panel, the status bar, a label or the table never sets a point.
void KeepMouse(QWidget* w) { w->setAttribute(Qt::WA_NoMousePropagation); }

}  // namespace

TReferentieForm::TReferentieForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TReferentieForm"));
  // No close box: the window closes through OK or Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The drawing area covers the client and keeps the focus, for the keys.
  surface_ = new PictureSurface(this);
  surface_->setFocusPolicy(Qt::StrongFocus);
  surface_->setCursor(Qt::UpArrowCursor);
  surface_->OnResize = [this] { SurfaceResized(); };
  surface_->OnMouseDown = [this](Qt::MouseButton button, int x, int y) { FormMouseDown(button, x, y); };
  layout->addWidget(surface_);

  Panel1 = new QWidget(surface_);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAutoFillBackground(true);
  Panel1->setCursor(Qt::ArrowCursor);
  KeepMouse(Panel1);
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(4, 0, 4, 2);
  row->setSpacing(6);

  SpeedButton1 = new QToolButton(Panel1);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(kPShown);
  SpeedButton1->setToolTip(QStringLiteral("P  ?"));
  SpeedButton1->setFixedSize(36, 36);
  row->addWidget(SpeedButton1);

  RadioGroup1 = new RadioGroup(QString(), Panel1);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->SetItems({QStringLiteral("->P"), QStringLiteral("-<P"), QStringLiteral("->QRS"),
                         QStringLiteral("-<QRS"), QStringLiteral("->T"), QStringLiteral("<-T")});
  RadioGroup1->SetColumns(6);
  RadioGroup1->SetItemIndex(0);
  row->addWidget(RadioGroup1);

  Advance = new CheckBox(QStringLiteral("->"), Panel1);
  Advance->setObjectName(QStringLiteral("Advance"));
  Advance->SetChecked(true);
  row->addWidget(Advance);

  BitBtn1 = new QPushButton(QStringLiteral("&Ok"), Panel1);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("&Cancel"), Panel1);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* b : {BitBtn1, BitBtn2}) {
    b->setAutoDefault(false);
    row->addWidget(b);
  }

  RadioGroup2 = new RadioGroup(QStringLiteral("Lead"), Panel1);
  RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
  RadioGroup2->SetItems({QStringLiteral("D1"), QStringLiteral("D3"), QStringLiteral("VL"), QStringLiteral("V1"),
                         QStringLiteral("V3"), QStringLiteral("V5")});
  RadioGroup2->SetColumns(6);
  RadioGroup2->SetItemIndex(0);
  row->addWidget(RadioGroup2);
  row->addStretch(1);
  for (RadioGroup* group : {RadioGroup1, RadioGroup2}) group->layout()->setContentsMargins(4, 0, 4, 0);

  // The keys move the selected marker wherever the mouse was: the controls
  // of the panel never take the focus from the drawing area.
  for (QWidget* w : Panel1->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

  StatusBar1 = new QLabel(QStringLiteral("OK"), surface_);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setAutoFillBackground(true);
  StatusBar1->setFrameShape(QFrame::StyledPanel);
  QFont promptFont = MakeFont(QStringLiteral("MS Sans Serif"), 14);
  StatusBar1->setFont(promptFont);
  StatusBar1->setStyleSheet(QStringLiteral("color: blue"));
  StatusBar1->setCursor(Qt::ArrowCursor);
  KeepMouse(StatusBar1);

  const QFont labelFont = MakeFont(QStringLiteral("MS Sans Serif"), -19, kFontBold);
  Label1 = new QLabel(QStringLiteral("D1"), surface_);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("D2"), surface_);
  Label2->setObjectName(QStringLiteral("Label2"));
  for (QLabel* label : {Label1, Label2}) {
    label->setFont(labelFont);
    label->resize(50, 26);
    KeepMouse(label);
  }

  StringGrid1 = new StringGrid(surface_);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->SetColCount(3);
  StringGrid1->SetRowCount(4);
  StringGrid1->SetFixedRows(0);
  StringGrid1->SetFixedCols(0);
  for (int c = 0; c < 3; ++c) StringGrid1->SetColWidth(c, kGridColumnWidth);
  for (int r = 0; r < 4; ++r) StringGrid1->setRowHeight(r, kGridRowHeight);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setFocusPolicy(Qt::NoFocus);
  StringGrid1->setCursor(Qt::ArrowCursor);
  StringGrid1->setGeometry(8, 400, 3 * kGridColumnWidth + 4, 4 * kGridRowHeight + 4);
  KeepMouse(StringGrid1);

  Connect(SpeedButton1, &QToolButton::clicked, this, &TReferentieForm::SpeedButton1Click);
  Connect(BitBtn1, &QPushButton::clicked, this, &TReferentieForm::BitBtn1Click);
  Connect(BitBtn2, &QPushButton::clicked, this, &TReferentieForm::BitBtn2Click);
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { FormActivate(); };

  canvas_ = std::make_unique<ImageCanvas>(1, 1);
  surface_->ShowCanvas(canvas_.get());
  surface_->setFocus();
}

TReferentieForm::~TReferentieForm() {
  RadioGroup1->OnClick = nullptr;
  RadioGroup2->OnClick = nullptr;
}

bool TReferentieForm::PWaveShown() const { return SpeedButton1->text() == kPShown; }

QImage TReferentieForm::Picture() const { return canvas_->Image(); }

QWidget* TReferentieForm::Surface() const { return surface_; }

// --- opening and lead-pair change -----------------------------------------------------

void TReferentieForm::FormActivate() {
  const int rowHeight = ScreenHeight() / 18;
  Label1->move(ScreenWidth() - 54, kTopRow * rowHeight - Label1->height());
  Label2->move(ScreenWidth() - 54, kBottomRow * rowHeight - Label2->height());
  StringGrid1->move(StringGrid1->x(), ScreenHeight() * 14 / 20);

  const ReferenceLeadPair pair = ReferenceLeadPairOf(RadioGroup2->ItemIndex());
  topTrace_ = state_.LeadBuffers[pair.top];
  bottomTrace_ = state_.LeadBuffers[pair.bottom];

  auto& stored = state_.EcgHeader.RefPoints;
  if (stored[kQrsOnset] < 10) {
    // A record nobody set points for gets them found (and stored) at once.
    // Should the file refuse them, the points are still shown and can be
    // confirmed again.
    try {
      DetectReferencePoints(state_);
    } catch (const PlatformError& e) {
      ShowErrorMessage(e.Message());
    }
  }
  if (stored[kPOnset] < 10) {
    RadioGroup1->SetItemIndex(kQrsOnset);
    SpeedButton1->setText(kPHidden);
  }
  std::copy_n(stored.begin(), editPoints_.size(), editPoints_.begin());
  const int item = RadioGroup1->ItemIndex();
  if (item == kPOnset || item == kQrsOnset) ShowPrompt();
  FormPaint();
}

// --- painting -------------------------------------------------------------------------

int TReferentieForm::TraceY(const LeadSamples& trace, int minimum, int baseRow, int x) const {
  // Columns right of the traces (a client wider than 3001 pixels) or a damaged
  // point take the nearest end of the trace.
  const int value = int(trace[std::clamp(x, 0, kLastColumn)]) - minimum + 10;
  return value / 2 + baseRow * traceRowHeight_;
}

void TReferentieForm::DrawMarkerPair(int x) {
  for (const auto& [trace, minimum, row] : {std::tuple(&topTrace_, topMinimum_, kTopRow),
                                             std::tuple(&bottomTrace_, bottomMinimum_, kBottomRow)}) {
    const int y = TraceY(*trace, minimum, row, x);
    canvas_->MoveTo(x, y - 4);
    canvas_->LineTo(x, y - 20);
  }
}

void TReferentieForm::FitCanvas() {
  const int w = std::max(1, surface_->width());
  const int h = std::max(1, surface_->height());
  if (canvas_->Width() != w || canvas_->Height() != h) canvas_->Resize(w, h);
}

void TReferentieForm::ShowPicture() { surface_->update(); }

void TReferentieForm::SurfaceResized() {
  Panel1->setGeometry(0, 0, surface_->width(), kPanelHeight);
  StatusBar1->setGeometry(0, kPanelHeight, surface_->width(), kStatusBarHeight);
  if (Visible()) FormPaint();
}

void TReferentieForm::FormPaint() {
  FitCanvas();
  const int w = canvas_->Width();
  const int h = canvas_->Height();
  // The traces are shown only as far as they go: samples 0..3000.
  const int last = std::min(w, kLastColumn);

  // The lowest sample shown lies 10 pixels (5 after halving) below the row.
  auto minimumOf = [last](const LeadSamples& trace) {
    return int(std::min<uint16_t>(60000, *std::min_element(trace.begin(), trace.begin() + last + 1)));
  };
  topMinimum_ = minimumOf(topTrace_);
  bottomMinimum_ = minimumOf(bottomTrace_);

  canvas_->SetBrush({clWhite, BrushStyle::Solid});
  canvas_->FillRect(0, 0, w, h);
  traceRowHeight_ = h / 18;

  canvas_->SetPen({clRed, 2, PenStyle::Solid, PenMode::Copy});
  for (const auto& [trace, minimum, row] : {std::tuple(&topTrace_, topMinimum_, kTopRow),
                                             std::tuple(&bottomTrace_, bottomMinimum_, kBottomRow)}) {
    std::vector<QPoint> points;
    points.reserve(last + 1);
    for (int x = 0; x <= last; ++x) points.emplace_back(x, TraceY(*trace, minimum, row, x));
    canvas_->Polyline(points);
  }

  const bool pWave = PWaveShown();
  for (int k = 0; k < int(editPoints_.size()); ++k) {
    if (IsPItem(k) && !pWave) continue;
    canvas_->SetPen({PointColor(k), 1, PenStyle::Solid, PenMode::Copy});
    DrawMarkerPair(editPoints_[k]);
  }

  ShowIntervals(IntervalTableMode::Painted);
  if (!pWave) ApplyNoPWave();
  const ReferenceLeadPair pair = ReferenceLeadPairOf(RadioGroup2->ItemIndex());
  Label1->setText(QString::fromLatin1(pair.topLabel));
  Label2->setText(QString::fromLatin1(pair.bottomLabel));
  ShowPicture();
}

// --- the table and the prompt ---------------------------------------------------------

void TReferentieForm::ShowPrompt() {
  const int item = std::max(0, RadioGroup1->ItemIndex());
  StatusBar1->setText(StringText(StringId(PointPromptText(item), state_.settings.Taal)));
}

void TReferentieForm::ShowRowLabels() {
  const auto rows = IntervalTable(editPoints_, IntervalTableMode::Painted, true);
  for (int r = 0; r < 4; ++r) StringGrid1->SetCells(0, r, rows[r].label);
}

void TReferentieForm::ShowIntervals(IntervalTableMode mode) {
  const auto rows =
      IntervalTable(editPoints_, mode, PWaveShown(), state_.Profile().referencePoints.paintedQtUpperMs);
  for (int r = 0; r < 4; ++r) {
    StringGrid1->SetCells(0, r, rows[r].label);
    StringGrid1->SetCells(1, r, rows[r].value);
    StringGrid1->SetCells(2, r, rows[r].range);
  }
}

void TReferentieForm::ApplyNoPWave() {
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) StringGrid1->SetCells(c, r, QStringLiteral("-"));
  }
  if (IsPItem(RadioGroup1->ItemIndex())) RadioGroup1->SetItemIndex(kQrsOnset);
  editPoints_[kPOnset] = 1;
  editPoints_[kPEnd] = 2;
}

// --- marking --------------------------------------------------------------------------

void TReferentieForm::MarkPoint(int item, int x) {
  const int old = editPoints_[item];
  // The old marker is taken away and the new one drawn; a mark on the same
  // column leaves the marker standing (two not-xor lines would erase it).
  if (x != old) {
    canvas_->SetPen({PointColor(item), 1, PenStyle::Solid, PenMode::NotXor});
    DrawMarkerPair(old);
    DrawMarkerPair(x);
  }
  editPoints_[item] = x;
  state_.EcgHeader.RefPoints[item] = x;
  ShowPicture();
}

void TReferentieForm::FormMouseDown(Qt::MouseButton button, int x, int /*y*/) {
  const int k = std::max(0, RadioGroup1->ItemIndex());
  MarkPoint(k, x);
  // Either every button is a left click, or a right click always moves on
  // and only a left click recomputes the table.
  const bool anyButton = state_.Profile().referencePoints.clicksIgnoreButton;
  const bool left = anyButton || button == Qt::LeftButton;
  if ((left && Advance->Checked()) || (!anyButton && button == Qt::RightButton)) {
    RadioGroup1->SetItemIndex(NextPointItem(k, PWaveShown()));
  }
  ShowPrompt();
  ShowRowLabels();
  if (left) {
    ShowIntervals(IntervalTableMode::AfterClick);
    if (!PWaveShown()) ApplyNoPWave();
  }
}

void TReferentieForm::FormKeyDown(int& key, Qt::KeyboardModifiers /*modifiers*/) {
  // Left and Right move the selected marker one sample, as a left click on
  // that column would, without moving on to the next point.
  int step = 0;
  if (key == Qt::Key_Left) step = -1;
  if (key == Qt::Key_Right) step = 1;
  if (step == 0) return;
  key = 0;
  const int k = std::max(0, RadioGroup1->ItemIndex());
  MarkPoint(k, std::clamp(editPoints_[k] + step, 0, kLastColumn));
  ShowPrompt();
  ShowIntervals(IntervalTableMode::AfterClick);
  if (!PWaveShown()) ApplyNoPWave();
}

void TReferentieForm::RadioGroup1Click() {
  if (!PWaveShown() && IsPItem(RadioGroup1->ItemIndex())) {
    RadioGroup1->SetItemIndex(kQrsOnset);  // shows its own prompt
    return;
  }
  ShowPrompt();
}

void TReferentieForm::SpeedButton1Click() {
  if (!PWaveShown()) {
    // The P markers come back at columns 1 and 2 until the user marks them.
    SpeedButton1->setText(kPShown);
    FormPaint();
    return;
  }
  SpeedButton1->setText(kPHidden);
  canvas_->SetPen({clWhite, 1, PenStyle::Solid, PenMode::Copy});
  DrawMarkerPair(editPoints_[kPOnset]);
  DrawMarkerPair(editPoints_[kPEnd]);
  ShowPicture();
  ApplyNoPWave();
}

// --- closing --------------------------------------------------------------------------

void TReferentieForm::BitBtn1Click() {
  for (int k = 0; k < int(editPoints_.size()); ++k) {
    state_.EcgHeader.RefPoints[k] = state_.RefEditOffset + editPoints_[k];
    state_.CurrentRefPoints[k] = editPoints_[k];
  }
  // A write that fails is reported and keeps the window open: the points
  // stay in memory and OK can be tried again, or the editor cancelled.
  WriteRecordRefPoints(state_);
  SetModalResult(mrOk);
  if (!InModalLoop()) Close();
}

void TReferentieForm::BitBtn2Click() {
  for (int k = 0; k < int(editPoints_.size()); ++k) {
    state_.EcgHeader.RefPoints[k] = editPoints_[k];
    state_.CurrentRefPoints[k] = editPoints_[k];
  }
  SetModalResult(mrCancel);
  if (!InModalLoop()) Close();
}

void LocaliseReferentieForm(TForm& form, const AppState& state) {
  ApplyLocalisation(form, RunningTexts(state, &ReferentieFormTexts, ScreenWidth(), ScreenHeight()));
}

int ShowReferenceEditor(AppState& state) {
  auto form = CreateForm<TReferentieForm>(state);
  LocaliseReferentieForm(*form, state);
  return form->ShowModal();
}

}  // namespace vantrel
