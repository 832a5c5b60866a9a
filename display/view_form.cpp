/*
 * Builds the viewer window and routes every user action through a repaint. A menu bar sits over a
 * picture surface, and a panel of paging, display and colour controls is laid over the top of that
 * surface. Each handler changes AppState (ViewMode, PageOffset, highlight, settings) or the
 * window's own time base, then calls FormPaint. FormPaint reloads the record, refits the canvas
 * and draws it with DrawView from the options the controls hold. The scroll bar position is
 * PageOffset / 750 plus 4 per record. OpenViewer shows the window modal at full screen;
 * ShowMultiViewViewer shows it beside other views and connects the MultiView callbacks to it.
 */
#include "display/view_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "display/view_texts.h"
#include "platform/apply_localisation.h"
#include "platform/controls.h"
#include "display/view_commands.h"
#include "display/view_drawing.h"
#include "display/picture_canvas.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "core/language.h"
#include "core/multi_view.h"
#include "core/program_profile.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {

namespace {
// Height in pixels of the control panel laid over the top of the surface; SurfaceResized keeps it
// at this height and at the surface's full width.
constexpr int kPanelHeight = 32;
}

// The surface reports resizes and mouse presses through callbacks. The menu and panel are built
// after the surface because the panel is a child of it.
TViewForm::TViewForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TViewForm"));
  SetKeyPreview(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mainMenu1_ = new QMenuBar(this);
  mainMenu1_->setObjectName(QStringLiteral("MainMenu1"));
  layout->setMenuBar(mainMenu1_);
  surface_ = new PictureSurface(this);
  surface_->OnResize = [this] { SurfaceResized(); };
  surface_->OnMouseDown = [this](Qt::MouseButton button, int x, int y) { FormMouseDown(button, x, y); };
  layout->addWidget(surface_);
  BuildMenu();
  BuildPanel();
}

TViewForm::~TViewForm() = default;

// Every action gets an object name so that MenuItem can find it later; ApplyControlStates enables
// and disables items by these names.
void TViewForm::BuildMenu() {
  auto item = [this](QMenu* menu, const char* name, const QString& caption) {
    // With no menu given, the action goes straight onto the bar as a top-level item.
    QAction* a = menu ? menu->addAction(caption) : mainMenu1_->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  auto submenu = [this](const char* name, const QString& caption) {
    QMenu* m = mainMenu1_->addMenu(caption);
    m->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    // The menu widget takes the name plus "Menu", and its bar action takes the plain name, so
    // MenuItem("Print1") finds the top-level Print entry.
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
  };
  // Each layout item captures its mode; a click sets ViewMode to it and repaints.
  auto layoutItem = [this, item](QMenu* menu, const char* name, const QString& caption, int mode) {
    QAction* a = item(menu, name, caption);
    Connect(a, &QAction::triggered, this, [this, mode] { LayoutMenuClick(mode); });
  };

  layoutItem(nullptr, "D1V62", QStringLiteral("D1...V6"), kViewOverview);
  QMenu* leads = submenu("D1", QStringLiteral("D1..."));
  const char* const leadNames[] = {"D11", "D21", "D31", "AVR1", "AVL1", "AVF1",
                                   "V11", "V21", "V31", "V41", "V51", "V62"};
  // leadNames is indexed by lead - 1, so lead 1 gets "D11" and lead 12 gets "V62"; the mode of
  // each item is the lead number itself.
  for (int lead = 1; lead <= 12; ++lead) layoutItem(leads, leadNames[lead - 1], ViewLeadLabel(lead), lead);
  layoutItem(leads, "TEST1", QStringLiteral("TEST"), kViewAuxLead);
  QMenu* groups = submenu("D1D2D31", QStringLiteral("1..2..3"));
  // Modes 21..24 are kViewFirstGroup..kViewLastGroup.
  layoutItem(groups, "D1D2D32", QStringLiteral("D1D2D3"), 21);
  layoutItem(groups, "AVRAVLAVF2", QStringLiteral("AVRAVLAVF"), 22);
  layoutItem(groups, "V1V2V32", QStringLiteral("V1V2V3"), 23);
  layoutItem(groups, "V4V5V62", QStringLiteral("V4V5V6"), 24);
  // The smaller menu: no averaged-beat or ST-trend layouts, no 10-second,
  // averaged or condensed prints, no PDF menu and no extract.
  const bool full = !state_.Profile().viewerHasOwnMenu;
  // These items are not created in the smaller menu, so MenuItem returns null for them there.
  if (full) {
    Connect(item(nullptr, "AVERAGE1", QStringLiteral("AVERAGE")), &QAction::triggered, this,
            &TViewForm::AVERAGE1Click);
    QMenu* graph = submenu("GRAPH1", QStringLiteral("ST  "));
    Connect(item(graph, "ST601", QStringLiteral("ST60")), &QAction::triggered, this, &TViewForm::ST601Click);
    Connect(item(graph, "ST801", QStringLiteral("ST80")), &QAction::triggered, this, &TViewForm::ST801Click);
  }
  Connect(item(nullptr, "Ref2", QStringLiteral("Ref")), &QAction::triggered, this, &TViewForm::Ref1Click);
  // Each output item opens its CommandWindow through OpenViewerOutput and then repaints.
  auto outputItem = [this, item](QMenu* menu, const char* name, const QString& caption, CommandWindow window) {
    Connect(item(menu, name, caption), &QAction::triggered, this, [this, window] { OutputClick(window); });
  };
  QMenu* print = submenu("Print1", QStringLiteral("P&rint"));
  Connect(item(print, "SetupPrint1", QStringLiteral("Select Printer")), &QAction::triggered, this,
          &TViewForm::SelectPrint1Click);
  outputItem(print, "Preview1", QStringLiteral("Preview"), CommandWindow::LayoutChooser);
  outputItem(print, "Ecg1", QStringLiteral(" Ecg 2.7 sec"), CommandWindow::PrintPage27);
  outputItem(print, "Ecg6sec", QStringLiteral("Ecg 5 sec"), CommandWindow::PrintPage5);
  if (full) {
    outputItem(print, "Ecg10sec1", QStringLiteral("Ecg 10 sec -"), CommandWindow::PrintPage10);
    outputItem(print, "AverageEcg1", QStringLiteral("Average Ecg"), CommandWindow::PrintAverageEcg);
    outputItem(print, "Average2", QStringLiteral("Average"), CommandWindow::PrintAverage);
    outputItem(print, "Condens1", QStringLiteral("Condens"), CommandWindow::PrintCondens);
    QMenu* pdf = submenu("PrintPDF1", QStringLiteral("PrintPD&F"));
    outputItem(pdf, "PDF25sec1", QStringLiteral("PDF 2.7 sec"), CommandWindow::PdfPage25);
    outputItem(pdf, "PDF5sec1", QStringLiteral("PDF 5 sec"), CommandWindow::PdfPage5);
    outputItem(pdf, "Average3", QStringLiteral("Average"), CommandWindow::PdfAverage);
    outputItem(pdf, "Condens2", QStringLiteral("Condens"), CommandWindow::PdfCondens);
    Connect(item(nullptr, "Extract1", QStringLiteral("Extract")), &QAction::triggered, this,
            &TViewForm::Extract1Click);
  }
  // Quit, the X button and Ok all run SpeedButton14Click.
  Connect(item(nullptr, "Quit1", QStringLiteral("&Quit")), &QAction::triggered, this,
          &TViewForm::SpeedButton14Click);
}

// The panel is a child of the surface, not part of the layout, so it overlays the picture and its
// geometry is set by hand here and in SurfaceResized.
void TViewForm::BuildPanel() {
  panel1_ = new QWidget(surface_);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(panel1_);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);

  scrollBar1_ = new QScrollBar(Qt::Horizontal, panel1_);
  scrollBar1_->setObjectName(QStringLiteral("ScrollBar1"));
  // The range stays 0..0 until FormActivate sets the maximum from PageCount. A page step of 4
  // moves one record, since each record holds four 750-sample pages.
  scrollBar1_->setRange(0, 0);
  scrollBar1_->setPageStep(4);
  scrollBar1_->setSingleStep(1);
  scrollBar1_->setMinimumWidth(160);
  // valueChanged moves the page and repaints; actionTriggered only sets the single step for the
  // current ViewMode.
  Connect(scrollBar1_, &QScrollBar::valueChanged, this, &TViewForm::ScrollBar1Change);
  Connect(scrollBar1_, &QScrollBar::actionTriggered, this, &TViewForm::ScrollBar1Scroll);
  row->addWidget(scrollBar1_, 3);

  // Label2 shows the bar position and Label3 the page count, both through MinutesText.
  label2_ = new QLabel(MinutesText(0), panel1_);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setToolTip(QStringLiteral("Position"));
  label3_ = new QLabel(MinutesText(0), panel1_);
  label3_->setObjectName(QStringLiteral("Label3"));
  label3_->setToolTip(QStringLiteral("TOTAL"));
  row->addWidget(label2_);
  row->addWidget(label3_);

  vorigeCheckBox_ = new CheckBox(QStringLiteral("&Vorige"), panel1_);
  vorigeCheckBox_->setObjectName(QStringLiteral("VorigeCheckBox"));
  // The Vorige box only repaints; CurrentViewOptions reads it as `compare`.
  vorigeCheckBox_->OnClick = [this] { FormPaint(); };
  checkBox2_ = new CheckBox(QStringLiteral("Grid"), panel1_);
  checkBox2_->setObjectName(QStringLiteral("CheckBox2"));
  // Both start checked; FormActivate then sets the filter box from the Filter setting.
  checkBox2_->SetChecked(true);
  checkBox2_->OnClick = [this] { CheckBox2Click(); };
  filterCheckBox_ = new CheckBox(QStringLiteral("Filter"), panel1_);
  filterCheckBox_->setObjectName(QStringLiteral("FilterCheckBox"));
  filterCheckBox_->SetChecked(true);
  filterCheckBox_->OnClick = [this] { FilterCheckBoxClick(); };
  for (QWidget* w : {static_cast<QWidget*>(vorigeCheckBox_), static_cast<QWidget*>(checkBox2_),
                     static_cast<QWidget*>(filterCheckBox_)}) {
    row->addWidget(w);
  }

  auto speedButton = [this, row](const char* name, const QString& caption) {
    auto* b = new QToolButton(panel1_);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    return b;
  };
  dikteButton_ = speedButton("DikteButton", QStringLiteral("Pen"));
  Connect(dikteButton_, &QAbstractButton::clicked, this, [this] { DikteButtonClick(); });
  // The caption "+" or "-" stands for the time base: "+" is 10 seconds and anything else is 6 (see
  // FormCreate).
  auto* plus = new QPushButton(QStringLiteral("-"), panel1_);
  plus->setObjectName(QStringLiteral("Plus"));
  plus->setFixedWidth(28);
  plus_ = plus;
  row->addWidget(plus_);
  Connect(plus_, &QAbstractButton::clicked, this, [this] { PlusClick(); });
  speedButton19_ = speedButton("SpeedButton19", QStringLiteral("Grid"));
  speedButton20_ = speedButton("SpeedButton20", QStringLiteral("Signal"));
  speedButton21_ = speedButton("SpeedButton21", QStringLiteral("Background"));
  speedButton1_ = speedButton("SpeedButton1", QStringLiteral("Vorige"));
  Connect(speedButton19_, &QAbstractButton::clicked, this, [this] { SpeedButton19Click(); });
  Connect(speedButton20_, &QAbstractButton::clicked, this, [this] { SpeedButton20Click(); });
  Connect(speedButton21_, &QAbstractButton::clicked, this, [this] { SpeedButton21Click(); });
  Connect(speedButton1_, &QAbstractButton::clicked, this, [this] { SpeedButton1Click(); });

  // The detection sensitivity of the averaged beats; the smaller viewer has
  // neither.
  if (!state_.Profile().viewerHasOwnMenu) {
    spinButton1_ = new SpinButton(panel1_);
    spinButton1_->setObjectName(QStringLiteral("SpinButton1"));
    spinButton1_->setFixedWidth(18);
    spinButton1_->OnDownClick = [this] { SpinButton1DownClick(); };
    spinButton1_->OnUpClick = [this] { SpinButton1UpClick(); };
    // Both stay hidden until AVERAGE1Click shows them. They are created only in the full viewer,
    // so every use tests them first.
    spinButton1_->hide();
    edit1_ = new QLineEdit(panel1_);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setReadOnly(true);
    edit1_->setFixedWidth(40);
    edit1_->hide();
    row->addWidget(spinButton1_);
    row->addWidget(edit1_);
  }

  // Hidden; a click prints a grab of the surface.
  auto* button3 = new QPushButton(QStringLiteral("&P"), panel1_);
  button3->setObjectName(QStringLiteral("Button3"));
  button3->setToolTip(QStringLiteral("PrintScreen"));
  button3->hide();
  button3_ = button3;
  Connect(button3_, &QAbstractButton::clicked, this, [this] { Button3Click(); });
  row->addWidget(button3_);
  speedButton14_ = speedButton("SpeedButton14", QStringLiteral("X"));
  Connect(speedButton14_, &QAbstractButton::clicked, this, [this] { SpeedButton14Click(); });
  auto* button1 = new QPushButton(QStringLiteral("&Ok"), panel1_);
  button1->setObjectName(QStringLiteral("Button1"));
  button1_ = button1;
  row->addWidget(button1_);
  Connect(button1_, &QAbstractButton::clicked, this, [this] { SpeedButton14Click(); });
  row->addStretch(1);

  // The initial width of 800 holds until the first resize sets the panel to the surface width.
  panel1_->setGeometry(0, 0, 800, kPanelHeight);
  scrollBar1_->setFocus();
}

QAction* TViewForm::MenuItem(const QString& name) const { return mainMenu1_->findChild<QAction*>(name); }

QList<QAction*> TViewForm::TopMenuItems() const { return mainMenu1_->actions(); }

QWidget* TViewForm::Surface() const { return surface_; }

// Returns an empty image before the first paint, because canvas_ is made by FitImageCanvas in
// FormPaint.
QImage TViewForm::Picture() const { return canvas_ ? canvas_->Image() : QImage(); }

// The window size is the form's outer Width/Height, not the canvas size. loadRecord reloads
// through this form's services and is used by the averaged-beat layout once per group.
ViewOptions TViewForm::CurrentViewOptions() const {
  ViewOptions o;
  o.grid = checkBox2_->Checked();
  o.compare = vorigeCheckBox_->Checked();
  o.viewMagnitude = viewMagnitude_;
  o.timeBase = timeBase_;
  o.windowWidth = Width();
  o.windowHeight = Height();
  o.loadRecord = [this](AppState& s) { return LoadViewerRecord(s, services_); };
  return o;
}

// --- creation, activation, closing ------------------------------------------------

void TViewForm::FormCreate() {
  // A nonzero Viewplus setting gives "+" and so a 10-second time base; zero gives "-" and 6
  // seconds. The time base is read back from the caption just set.
  const bool plus = ReadIntegerSetting(kKeyViewplus) != 0;
  plus_->setText(plus ? QStringLiteral("+") : QStringLiteral("-"));
  timeBase_ = plus_->text() == QStringLiteral("+") ? 10 : 6;
  dikteButton_->setText(DikteCaption(state_.settings.Pendikte, dikteButton_->text()));
  // Copied again on every activation, so a Magnitude change made in another window applies here.
  viewMagnitude_ = state_.settings.Magnitude;
}

void TViewForm::FormActivate() {
  viewMagnitude_ = state_.settings.Magnitude;
  // filterKind_ is 2 only when Filter > 1, otherwise 1. For example, Filter 0 leaves the box
  // unchecked with kind 1, and Filter 2 checks it with kind 2. FilterCheckBoxClick writes the kind
  // back when the box is checked.
  filterKind_ = 1;
  filterCheckBox_->SetChecked(state_.settings.Filter >= 1);
  if (state_.settings.Filter > 1) filterKind_ = 2;
  // A file shorter than one record has no page; the bar then stays at 0.
  scrollBar1_->setMaximum(std::max(0, state_.PageCount - 1));
  // Example: RecordIndex 3 and PageOffset 1500 give 1500 / 750 + 12 = 14.
  scrollBar1_->setValue(state_.PageOffset / 750 + 4 * state_.RecordIndex);
  label2_->setText(MinutesText(scrollBar1_->value()));
  label3_->setText(MinutesText(state_.PageCount));
  ShowFrequencySensitivity();
  // What other windows changed while this one was inactive shows now.
  FormPaint();
}

void TViewForm::FormClose(CloseAction& action) {
  (void)action;
  // Only the colours are saved here; the view options are saved by SpeedButton14Click.
  settingsWrites_.Run([this] { WriteViewColors(state_.settings); });
}

// Marks EcgArgumentDone, saves the filter and time-base options, copies the current buffers to the
// compare buffers and closes.
void TViewForm::SpeedButton14Click() {
  state_.EcgArgumentDone = 1;
  settingsWrites_.Run(
      [this] { WriteViewOptions(state_.settings, filterKind_, filterCheckBox_->Checked(), timeBase_); });
  CopyToCompareBuffers(state_);
  Close();
}

void TViewForm::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  (void)modifiers;
  // The scroll bar's own keys, whichever control has the focus (the form
  // sees them first): back with Left and Up, forward with Right and Down.
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  // Handled keys set key to 0; any other key returns untouched.
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up: action = QAbstractSlider::SliderSingleStepSub; break;
    case Qt::Key_Right:
    case Qt::Key_Down: action = QAbstractSlider::SliderSingleStepAdd; break;
    case Qt::Key_PageUp: action = QAbstractSlider::SliderPageStepSub; break;
    case Qt::Key_PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
    case Qt::Key_Home: action = QAbstractSlider::SliderToMinimum; break;
    case Qt::Key_End: action = QAbstractSlider::SliderToMaximum; break;
    default: return;
  }
  // The slider moves as if its own key were pressed, so ScrollBar1Scroll and ScrollBar1Change run
  // as usual.
  scrollBar1_->triggerAction(action);
  key = 0;
}

// --- drawing ------------------------------------------------------------------------

void TViewForm::ApplyControlStates() {
  // Which controls apply depends on the profile, the view mode, the page count and the window
  // width against the screen width.
  const ViewControlStates c =
      ViewControlsFor(state_.Profile(), state_.ViewMode, state_.PageCount, Width(), ScreenWidth());
  for (const char* name : {"AVERAGE1", "AverageEcg1", "Average2", "Condens1", "Average3", "Condens2"}) {
    // These items exist only in the full menu, hence the null test. Print1 and Quit1 exist in both
    // menus and are used directly.
    if (QAction* a = MenuItem(QString::fromLatin1(name))) a->setEnabled(c.averageItems);
  }
  MenuItem(QStringLiteral("Print1"))->setEnabled(c.printMenus);
  if (QAction* pdf = MenuItem(QStringLiteral("PrintPDF1"))) pdf->setEnabled(c.printMenus);
  MenuItem(QStringLiteral("Quit1"))->setEnabled(c.quit);
  plus_->setVisible(c.plus);
  checkBox2_->setVisible(c.gridAndFilter);
  filterCheckBox_->setVisible(c.gridAndFilter);
  vorigeCheckBox_->setVisible(c.vorige);
}

void TViewForm::FormPaint() {
  // Every repaint starts from the record as stored.
  LoadViewerRecord(state_, services_);
  ShowNeighbours(false);
  ApplyControlStates();
  // The canvas is fitted to the surface size on every paint and takes EcgCanvas as its background.
  FitImageCanvas(canvas_, surface_->width(), surface_->height(), state_.settings.EcgCanvas);
  DrawView(*canvas_, state_, CurrentViewOptions());
  surface_->ShowCanvas(canvas_.get());
  painted_ = true;
}

void TViewForm::SurfaceResized() {
  panel1_->setGeometry(0, 0, surface_->width(), kPanelHeight);
  if (Visible()) FormPaint();
}

// --- paging -------------------------------------------------------------------------

void TViewForm::ScrollBar1Change() {
  // The label shows the position before ApplyPagePosition acts on it; when that returns true, the
  // bar is put back to 0.
  const int position = scrollBar1_->value();
  label2_->setText(MinutesText(position));
  if (ApplyPagePosition(state_, position, services_)) scrollBar1_->setValue(0);
  ShowNeighbours(true);
  FormPaint();
}

// Refreshes the multi-view only for a low viewer, and only when the page moved or RecordIndex
// differs from the previous call. shownRecord_ is empty on the first call, so that call counts no
// record move.
void TViewForm::ShowNeighbours(bool pageMoved) {
  // The first paint shows the record the view opened on, which the
  // neighbours show already.
  const bool recordMoved = shownRecord_ && *shownRecord_ != state_.RecordIndex;
  shownRecord_ = state_.RecordIndex;
  if (!pageMoved && !recordMoved) return;
  if (IsLowViewer(Height(), ScreenHeight()) && services_.refreshMultiView) services_.refreshMultiView();
}

// The single step comes from PagingSmallStep for the current ViewMode.
void TViewForm::ScrollBar1Scroll() { scrollBar1_->setSingleStep(PagingSmallStep(state_.ViewMode)); }

void TViewForm::FormMouseDown(Qt::MouseButton button, int x, int y) {
  // Any press clears the highlight, with both ends set to kNoHighlight.
  state_.HighlightFrom = kNoHighlight;
  state_.HighlightTo = kNoHighlight;
  if (button == Qt::LeftButton) {
    // ViewModeForLeftClick picks the new mode from the click position within the window size.
    state_.ViewMode = ViewModeForLeftClick(x, y, Width(), Height(), state_.ViewMode);
  } else if (button == Qt::RightButton) {
    if (state_.ViewMode == kViewOverview) {
      // Right-clicking the overview steps through 0, 750, 1500 and 2250. From 2250 the offset
      // becomes 3000, which is over 2251, so it wraps to 0 and the bar goes to 0.
      if (state_.PageOffset < 2251) {
        state_.PageOffset += 750;
        if (scrollBar1_->value() < scrollBar1_->maximum()) scrollBar1_->setValue(scrollBar1_->value() + 1);
      }
      // Past the last page of the file: back to its first page.
      if (state_.PageOffset > 2251) {
        state_.PageOffset = 0;
        scrollBar1_->setValue(0);
      }
    } else if (state_.ViewMode < kViewOverview) {
      state_.ViewMode = kViewOverview;
    }
  }
  FormPaint();
}

// --- display options ----------------------------------------------------------------

void TViewForm::LayoutMenuClick(int viewMode) {
  state_.ViewMode = viewMode;
  FormPaint();
}

void TViewForm::CheckBox2Click() { FormPaint(); }

void TViewForm::FilterCheckBoxClick() {
  // Filter is 0 when unchecked and otherwise filterKind_ (1 or 2).
  state_.settings.Filter = filterCheckBox_->Checked() ? filterKind_ : 0;
  FormPaint();
}

void TViewForm::PlusClick() {
  timeBase_ = ToggledTimeBase(timeBase_);
  plus_->setText(PlusCaption(timeBase_));
  FormPaint();
}

void TViewForm::DikteButtonClick() {
  state_.settings.Pendikte = NextPendikte(state_.settings.Pendikte);
  dikteButton_->setText(DikteCaption(state_.settings.Pendikte, dikteButton_->text()));
  FormPaint();
}

// An empty result from the dialog means no colour was chosen; the window repaints either way. For
// the contrast pen, a colour equal to the trace colour becomes clBlue so the compared trace stays
// distinct.
void TViewForm::ChooseColor(int& setting, const SettingKey& key, bool contrast) {
  if (const std::optional<int> chosen = Dialogs().ChooseColor(setting)) {
    int color = *chosen;
    if (contrast && color == state_.settings.EcgPenColor) color = clBlue;
    setting = color;
    settingsWrites_.Run([key, color] { WriteSetting(key, color); });
  }
  FormPaint();
}

void TViewForm::SpeedButton19Click() { ChooseColor(state_.settings.EcgGridColor, kKeyEcgGridColor, false); }
void TViewForm::SpeedButton20Click() { ChooseColor(state_.settings.EcgPenColor, kKeyEcgPenColor, false); }
void TViewForm::SpeedButton21Click() { ChooseColor(state_.settings.EcgCanvas, kKeyEcgCanvas, false); }
void TViewForm::SpeedButton1Click() {
  ChooseColor(state_.settings.EcgContrastPenColor, kKeyEcgContrastPenColor, true);
}

// --- averaged beats, ST trends, sensitivity -------------------------------------------

void TViewForm::AVERAGE1Click() {
  // The sensitivity controls appear with the averaged beats, and the protocol runs once before the
  // mode changes.
  if (edit1_) edit1_->show();
  if (spinButton1_) spinButton1_->show();
  if (services_.runProtocolOnce) services_.runProtocolOnce();
  state_.ViewMode = kViewAverage;
  FormPaint();
}

void TViewForm::OutputClick(CommandWindow window) {
  OpenViewerOutput(state_, window, services_);
  FormPaint();
}

void TViewForm::SelectPrint1Click() { SelectViewerPrinter(state_); }

void TViewForm::Ref1Click() {
  // The editor is placed beside the protocol window when the viewer's width against the screen
  // width calls for it.
  EditViewerReferencePoints(state_, services_, IsBesideProtocolViewer(Width(), ScreenWidth()));
  // The editor may have moved the points; the leads are shown unfiltered again.
  FormPaint();
}

void TViewForm::Extract1Click() { OpenCommandWindow(state_, CommandWindow::Extract); }

// The grab includes the panel laid over the surface.
void TViewForm::Button3Click() { PrintScreenCopy(surface_->grab().toImage()); }

// As with the averaged beats, the protocol runs once before the ST-trend mode is set.
void TViewForm::ST601Click() {
  if (services_.runProtocolOnce) services_.runProtocolOnce();
  state_.ViewMode = kViewSt60;
  FormPaint();
}

void TViewForm::ST801Click() {
  if (services_.runProtocolOnce) services_.runProtocolOnce();
  state_.ViewMode = kViewSt80;
  FormPaint();
}

void TViewForm::ShowFrequencySensitivity() {
  if (edit1_) edit1_->setText(QString::number(state_.settings.FREQSENS));
}

// The sensitivity is stepped by FreqSensDown and FreqSensUp, shown in the read-only edit box, and
// the averaged beats are redrawn.
void TViewForm::SpinButton1DownClick() {
  state_.settings.FREQSENS = FreqSensDown(state_.settings.FREQSENS);
  ShowFrequencySensitivity();
  FormPaint();
}

void TViewForm::SpinButton1UpClick() {
  state_.settings.FREQSENS = FreqSensUp(state_.settings.FREQSENS);
  ShowFrequencySensitivity();
  FormPaint();
}


// Opens in the overview at full screen and blocks until the window closes, returning the ShowModal
// result. Its services are extended by WithLoadedRecordingForCommands.
int OpenViewer(AppState& state, const ViewerServices& services) {
  state.ViewMode = kViewOverview;
  auto form = CreateForm<TViewForm>(state);
  form->Services() = WithLoadedRecordingForCommands(state, services);
  form->SetBounds(0, 0, ScreenWidth(), ScreenHeight());
  LocaliseViewForm(*form, state);
  return form->ShowModal();
}

// Shows the viewer without blocking at two thirds of the screen width and six eighths of its
// height; for example, 1920 × 1080 gives 1280 × 810. Ok and X are hidden, and the caller owns the
// returned handle.
std::shared_ptr<OwnedForm<TViewForm>> ShowMultiViewViewer(AppState& state, const ViewerServices& services) {
  state.ViewMode = kViewOverview;
  auto handle = std::make_shared<OwnedForm<TViewForm>>(CreateForm<TViewForm>(state));
  TViewForm& form = *handle->Form();
  form.Services() = services;
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  form.SetBounds(0, 0, w * 2 / 3, h * 6 / 8);
  form.Button1()->hide();
  form.SpeedButton14()->hide();
  if (const std::shared_ptr<MultiView> view = state.multiView) {
    const std::weak_ptr<OwnedForm<TViewForm>> window = handle;
    // The callbacks hold only a weak pointer, so once the handle is released they do nothing.
    auto withForm = [window](auto&& call) {
      if (const auto w = window.lock(); w && w->Form()) call(*w->Form());
    };
    view->repaintViewer = [withForm] { withForm([](TViewForm& f) { f.FormPaint(); }); };
    // Reports false when the window is gone or hidden.
    view->comparisonShown = [window] {
      const auto w = window.lock();
      return w && w->Visible() && w->Form()->VorigeCheckBox()->Checked();
    };
    view->setComparison = [withForm](bool on) { withForm([on](TViewForm& f) { f.VorigeCheckBox()->SetChecked(on); }); };
    // Acts like the Ok button: saves the options, copies the compare buffers and closes.
    view->viewerOk = [withForm] { withForm([](TViewForm& f) { f.SpeedButton14Click(); }); };
  }
  LocaliseViewForm(form, state);
  form.Show();
  return handle;
}

void LocaliseViewForm(TForm& form, const AppState& state) {
  // The texts are chosen for the running state and the screen size.
  ApplyLocalisation(form, RunningTexts(state, &ViewFormTexts, ScreenWidth(), ScreenHeight()));
}

}  // namespace vantrel
