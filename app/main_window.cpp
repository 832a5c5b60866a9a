#include "app/main_window.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/fonts.h"
#include "platform/screen.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/multi_view.h"
#include "app/main_commands.h"
#include "app/main_window_logic.h"
#include "app/program_definition.h"
#include "core/patient_interface.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "core/recording_paths.h"
#include "core/settings.h"
#include "core/startup_rules.h"
#include "core/program_profile.h"
#include "core/window_registry.h"

namespace vantrel {
namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 30;
constexpr int kSearchLabelHeight = 18;
constexpr int kSearchBoxHeight = 24;

// The grid titles and their text numbers.
constexpr std::array<int, kRecordingGridColumns> kGridTitleTexts = {149, 150, 113, 112, 211};

// A caption wider than its button (a long word on a narrow screen) gets a
// smaller font, down to 7/10 of the designed size, so that the whole word
// shows instead of its middle; a wider button gets the designed font back.
void FitCaption(QToolButton* button, const QFont& designed) {
  const int room = button->width() - 8;  // the button's frame and some air
  const bool pixels = designed.pixelSize() > 0;
  const qreal full = pixels ? designed.pixelSize() : designed.pointSizeF();
  const qreal step = pixels ? 1 : 0.5;
  QFont font = designed;
  for (qreal size = full; size >= full * 0.7; size -= step) {
    if (pixels) {
      font.setPixelSize(static_cast<int>(size));
    } else {
      font.setPointSizeF(size);
    }
    if (QFontMetrics(font).horizontalAdvance(button->text()) <= room) break;
  }
  if (font != button->font()) button->setFont(font);
}

void SetupGrid(StringGrid* grid) {
  grid->SetColCount(kRecordingGridColumns);
  grid->SetRowCount(1);
  grid->SetFixedRows(1);
  grid->SetFixedCols(0);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setWordWrap(false);
  grid->verticalHeader()->setDefaultSectionSize(20);
}

// The column widths share out the grid's outer width; the last column ends
// at the inner edge, so the frame never brings up a scroll bar that would
// shift the first column out of sight.
void SetGridColumns(StringGrid* grid, const std::array<int, kRecordingGridColumns>& widths) {
  int room = grid->width() - 2 * grid->frameWidth();
  for (int c = 0; c < kRecordingGridColumns; ++c) {
    const int width = c + 1 < kRecordingGridColumns ? widths[c] : std::min(widths[c], room);
    grid->SetColWidth(c, width);
    room -= width;
  }
}

// The grid refill (from the recording files when there is no MIJNPAT) and the
// reindex read every recording's text part through EcgHeader. They run at
// every activation of the main window, also between the patient window and
// the recording window of a new recording, so the header of the recording
// being worked on is put back afterwards: a new record must carry the patient
// just typed, not the last indexed file's.
class KeepCurrentHeader {
 public:
  explicit KeepCurrentHeader(AppState& state) : state_(state), saved_(state.EcgHeader) {}
  ~KeepCurrentHeader() { state_.EcgHeader = saved_; }
  KeepCurrentHeader(const KeepCurrentHeader&) = delete;
  KeepCurrentHeader& operator=(const KeepCurrentHeader&) = delete;

 private:
  AppState& state_;
  EcgHeaderData saved_;
};

}  // namespace

TTERMINAL::TTERMINAL(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TTERMINAL"));
  // A main window, not a dialog: minimise and maximise like any program.
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(false);
  BuildControls();
  // Windows opened over this one (the viewer's print and reference commands)
  // load the selected recording again as this window's commands do.
  state_.loadSelectedRecording = [this] { return LoadClick(); };
  state_.indexListReplaced = [this](const QStringList& before) { ShowReplacedIndexList(before); };
}

// The view's windows belong to the run of this window.
TTERMINAL::~TTERMINAL() {
  closing_ = true;
  CloseMultiView(state_);
  state_.loadSelectedRecording = nullptr;
  state_.indexListReplaced = nullptr;
}

void TTERMINAL::AddToolButton(const ToolButtonDef& def) {
  auto* button = new QToolButton(this);
  button->setObjectName(def.name);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(false);
  // The designed face; LocaliseMainForm puts the language's words on it.
  button->setText(def.caption);
  if (!def.fixedHint.isEmpty()) button->setToolTip(def.fixedHint);
  if (def.Worded() && !def.emphasised) {
    QFont font = button->font();
    font.setPixelSize(16);
    button->setFont(font);
  }
  if (def.emphasised) {
    QFont font = button->font();
    font.setFamily(MapFontFamily(QStringLiteral("Times New Roman")));
    font.setPixelSize(19);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QToolButton { color: #008000; }"));
  }
  switch (def.call) {
    case ToolButtonCall::Command: {
      const MainCommand command = def.command;
      Connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
      break;
    }
    case ToolButtonCall::PrintSpeedButtonClick:
      Connect(button, &QToolButton::clicked, this, &TTERMINAL::PrintSpeedButtonClick);
      break;
    case ToolButtonCall::AdvancedSpeedButtonClick:
      Connect(button, &QToolButton::clicked, this, &TTERMINAL::AdvancedSpeedButtonClick);
      break;
  }
  // The buttons the handlers know by name.
  static const std::map<QString, QToolButton* TTERMINAL::*> kMembers = {
      {QStringLiteral("RecSpeedButton"), &TTERMINAL::RecSpeedButton},
      {QStringLiteral("SpeedButton4"), &TTERMINAL::SpeedButton4},
      {QStringLiteral("SpeedButton9"), &TTERMINAL::SpeedButton9},
      {QStringLiteral("SpeedButton5"), &TTERMINAL::SpeedButton5},
      {QStringLiteral("SpeedButton10"), &TTERMINAL::SpeedButton10},
      {QStringLiteral("SpeedButton11"), &TTERMINAL::SpeedButton11},
      {QStringLiteral("ManySpeedButton"), &TTERMINAL::ManySpeedButton},
      {QStringLiteral("PrintSpeedButton"), &TTERMINAL::PrintSpeedButton},
      {QStringLiteral("SpeedButton1"), &TTERMINAL::SpeedButton1},
      {QStringLiteral("UpdateSpeedButton"), &TTERMINAL::UpdateSpeedButton},
      {QStringLiteral("SpeedButton8"), &TTERMINAL::SpeedButton8},
      {QStringLiteral("SpeedButton2"), &TTERMINAL::SpeedButton2},
      {QStringLiteral("SpeedButton6"), &TTERMINAL::SpeedButton6},
      {QStringLiteral("ViewSpeedButton"), &TTERMINAL::ViewSpeedButton},
      {QStringLiteral("SetupSpeedButton"), &TTERMINAL::SetupSpeedButton},
      {QStringLiteral("StopSpeedButton"), &TTERMINAL::StopSpeedButton},
      {QStringLiteral("AdvancedSpeedButton"), &TTERMINAL::AdvancedSpeedButton},
  };
  if (const auto it = kMembers.find(def.name); it != kMembers.end()) this->*(it->second) = button;
  toolButtons_.push_back({button, def, button->font()});
}

void TTERMINAL::BuildControls() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));

  for (const ToolButtonDef& def : MainToolButtons(state_.build)) AddToolButton(def);

  pdfPopup_ = new QMenu(this);
  for (const PopupItemDef& item : PdfButtonPopupMenu(state_.build)) {
    QAction* action = pdfPopup_->addAction(item.caption);
    const MainCommand command = item.command;
    Connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  }
  if (SpeedButton1 != nullptr && !pdfPopup_->isEmpty()) {
    SpeedButton1->setMenu(pdfPopup_);
    SpeedButton1->setPopupMode(QToolButton::MenuButtonPopup);
  }

  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edit1 = new QLineEdit(this);
  Edit2 = new QLineEdit(this);
  Edit3 = new QLineEdit(this);
  Edit4 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit3->setObjectName(QStringLiteral("Edit3"));
  Edit4->setObjectName(QStringLiteral("Edit4"));
  for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4}) box->installEventFilter(this);
  Connect(Edit1, &QLineEdit::textChanged, this, &TTERMINAL::Edit1Change);
  Connect(Edit2, &QLineEdit::textChanged, this, &TTERMINAL::Edit2Change);
  Connect(Edit3, &QLineEdit::textChanged, this, &TTERMINAL::Edit3Change);
  Connect(Edit4, &QLineEdit::textChanged, this, &TTERMINAL::Edit4Change);

  EcgList = new StringGrid(this);
  EcgList->setObjectName(QStringLiteral("EcgList"));
  SetupGrid(EcgList);
  EcgList->installEventFilter(this);
  Connect(EcgList, &StringGrid::cellDoubleClicked, this, &TTERMINAL::ListBox1DblClick);
  gridPopup_ = new QMenu(this);
  for (const PopupItemDef& item : GridPopupMenu(state_.build)) {
    QAction* action = gridPopup_->addAction(item.caption);
    const MainCommand command = item.command;
    Connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  }
  EcgList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(EcgList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { gridPopup_->popup(EcgList->viewport()->mapToGlobal(pos)); });

  EcgList2 = new StringGrid(this);
  EcgList2->setObjectName(QStringLiteral("EcgList2"));
  SetupGrid(EcgList2);
  EcgList2->hide();
  Connect(EcgList2, &StringGrid::cellClicked, this, &TTERMINAL::EcgList2Click);
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->hide();
  const auto hiddenButton = [this](const char* name, const char* caption, void (TTERMINAL::*handler)()) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->hide();
    Connect(button, &QPushButton::clicked, this, handler);
    return button;
  };
  if (state_.Profile().mainWindow.hasHiddenButtons) {
    Button1 = hiddenButton("Button1", "Button1 DONOTDEL", &TTERMINAL::Button1Click);
    Button2 = hiddenButton("Button2", "NewFilterButton", &TTERMINAL::Button2Click);
    Button3 = hiddenButton("Button3", "Button3", &TTERMINAL::Button3Click);
    SpeedButton3 = hiddenButton("SpeedButton3", "Vantrel16", &TTERMINAL::SpeedButton3Click);
  }

  // The designed menu is the English one.
  if (auto menu = MainMenuFor(state_.build, kTaalEnglish)) BuildMenu(*menu);
  if (const char* caption = state_.Profile().mainWindow.designCaption) SetCaption(QString::fromLatin1(caption));
}

void TTERMINAL::BuildMenu(const MainMenuDef& def) {
  builtMenuTaal_ = def.taal;
  MainMenu->clear();
  analysisActions_.clear();
  longRecordingActions_.clear();
  MainMenu->setObjectName(def.name);
  for (const MenuDef& menuDef : def.menus) {
    QMenu* menu = MainMenu->addMenu(menuDef.caption);
    for (const MenuItemDef& item : menuDef.items) {
      QAction* action = menu->addAction(item.caption);
      if (!item.name.isEmpty()) action->setObjectName(item.name);
      if (item.functionKey >= 1 && item.functionKey <= 12) {
        action->setShortcut(QKeySequence(Qt::Key_F1 + (item.functionKey - 1)));
        action->setShortcutContext(Qt::WindowShortcut);
      }
      const MainCommand command = item.command;
      Connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
      if (item.enable == EnableRule::AnalysisEnabled) analysisActions_.push_back(action);
      if (item.enable == EnableRule::LongRecording) longRecordingActions_.push_back(action);
    }
  }
  EnableAnalysisCommands();
}

void TTERMINAL::SetMenuLanguage() {
  const int taal = state_.settings.Taal;
  const auto menu = MainMenuFor(state_.build, taal);
  if (!menu) return;
  // The bar already holds the designed English menu at start; building it
  // again would only cost time.
  if (menu->taal != builtMenuTaal_) BuildMenu(*menu);
  if (const auto caption = MainWindowCaption(taal)) SetCaption(*caption);
  if (state_.Profile().mainWindow.helpFilePerLanguage) {
    if (const auto help = LanguageHelpFile(taal)) state_.HelpFile = *help;
  }
}

void TTERMINAL::LocaliseMainForm() {
  const int taal = state_.settings.Taal;
  for (const auto& [button, def, designedFont] : toolButtons_) {
    const QString hint = def.hintText != 0 ? LoadCaption(def.hintText, taal) : def.fixedHint;
    if (def.hintText != 0) button->setToolTip(hint);
    if (def.Worded()) {
      // The program's own words by language; any other Taal keeps the face.
      if (taal >= kTaalDutch && taal <= kTaalFrench) button->setText(def.captions[size_t(taal - 1)]);
    } else if (def.hintText != 0 && !hint.isEmpty()) {
      // The buttons carry words instead of pictures: the hint, or the
      // designed word while the language has no text for it.
      button->setText(hint);
    }
  }
  Label1->setText(StringText(StringId(268, taal)));
  Edit1->setToolTip(StringText(StringId(149, taal)));
  Edit2->setToolTip(LoadCaption(150, taal));
  Edit3->setToolTip(LoadCaption(212, taal));
  Edit4->setToolTip(LoadCaption(112, taal));
  for (StringGrid* grid : {EcgList, EcgList2}) {
    for (int col = 0; col < kRecordingGridColumns; ++col) {
      grid->SetCells(col, 0, StringText(StringId(kGridTitleTexts[col], taal)));
    }
  }
}

void TTERMINAL::EnableAnalysisCommands() {
  const bool enabled = state_.AnalysisEnabled != 0;
  for (QToolButton* button : {SpeedButton5, SpeedButton10, SpeedButton11}) {
    if (button != nullptr) button->setEnabled(enabled);
  }
  for (QAction* action : analysisActions_) action->setEnabled(enabled);
}

void TTERMINAL::SetLongRecordingCommandsEnabled(bool enabled) {
  for (QAction* action : longRecordingActions_) action->setEnabled(enabled);
}

bool TTERMINAL::LoadClick() {
  const bool loaded = LoadRecordingOfRow(state_, EcgList->Row());
  SetLongRecordingCommandsEnabled(LongRecordingCommandsEnabled(state_));
  return loaded;
}

bool TTERMINAL::LoadFile(const QString& hostPath) {
  const bool loaded = LoadRecordingFile(state_, hostPath);
  SetLongRecordingCommandsEnabled(LongRecordingCommandsEnabled(state_));
  return loaded;
}

void TTERMINAL::ApplyLayout() {
  const int menuHeight = MainMenu->sizeHint().height();
  const int buttonTop = menuHeight + 4;
  const bool fixedBar = std::any_of(toolButtons_.begin(), toolButtons_.end(),
                                    [](const ToolButton& b) { return b.def.width > 0; });
  const int labelTop = buttonTop + (fixedBar ? kFixedToolButtonHeight : kButtonHeight) + 6;
  const int searchTop = labelTop + kSearchLabelHeight;
  const int gridTop = searchTop + kSearchBoxHeight + 4;
  const MainLayout l =
      ComputeMainLayout(ScreenWidth(), ScreenHeight(), state_.StatisticsShown != 0, kMargin, gridTop);
  SetBounds(l.window.left, l.window.top, l.window.width, l.window.height);
  MainMenu->setGeometry(0, 0, l.window.width, menuHeight);

  LayOutToolButtons(buttonTop, l.window.width);

  EcgList->setGeometry(l.grid.left, l.grid.top, l.grid.width, l.grid.height);
  SetGridColumns(EcgList, l.gridColumns);
  // The search boxes stand above the columns they search.
  Label1->setGeometry(kMargin, labelTop, l.grid.width, kSearchLabelHeight);
  int left = l.grid.left;
  QLineEdit* edits[] = {Edit1, Edit2, Edit3, Edit4};
  for (int c = 0; c < 4; ++c) {
    edits[c]->setGeometry(left, searchTop, std::max(l.gridColumns[c] - 4, 20), kSearchBoxHeight);
    left += l.gridColumns[c];
  }

  EcgList2->setGeometry(l.statsGrid.left, l.statsGrid.top, l.statsGrid.width, l.statsGrid.height);
  SetGridColumns(EcgList2, l.statsColumns);
  Label2->move(l.statsLabel.left, l.statsLabel.top);
  EcgList2->setVisible(l.statsVisible);
  Label2->setVisible(l.statsVisible);
}

void TTERMINAL::LayOutToolButtons(int top, int windowWidth) {
  // Buttons with a place of their own stand there; the others share one row
  // across the window, as wide as the screen allows.
  const int flowing = static_cast<int>(std::count_if(toolButtons_.begin(), toolButtons_.end(),
                                                     [](const ToolButton& b) { return b.def.width == 0; }));
  const int buttonWidth = std::clamp((windowWidth - 2 * kMargin) / std::max(flowing, 1) - 2, 48, kButtonWidth);
  int x = kMargin;
  for (const auto& [button, def, designedFont] : toolButtons_) {
    if (def.width > 0) {
      button->setGeometry(def.left, top, def.width, kFixedToolButtonHeight);
      continue;
    }
    button->setGeometry(x, top, buttonWidth, kButtonHeight);
    FitCaption(button, designedFont);
    x += buttonWidth + 2;
  }
}

void TTERMINAL::ShowMessages(const QStringList& messages) {
  for (const QString& message : messages) Dialogs().ShowMessage(message);
}

void TTERMINAL::FormCreate() {
  if (state_.Profile().mainWindow.checksPrinterAtStart && !AnyPrinterInstalled()) {
    Dialogs().ShowMessage(QStringLiteral("Please install first any printer"));
  }
  ResetStateAtCreation(state_);
  SetBounds(1, 1, ScreenWidth(), ScreenHeight());
  LoadSettings(state_, CurrentPrinterIndex());
  ShowMessages(ApplyFirstLoadFallbacks(state_));
  SetMenuLanguage();
  ShowMessages(ApplyCommandLine(state_));
  if (NeedsUserWindow(state_.settings)) RunMainWindowCall(MainWindowCall::UserForm, state_, *this);
  const QString workDirMessage = EnsureWorkDir(state_);
  if (!workDirMessage.isEmpty()) {
    Dialogs().ShowMessage(workDirMessage);
    SetupClick();
  }
  for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6, kLeadAux}) {
    state_.LeadBuffers[lead].fill(400);
  }
  state_.PageOffset = 0;
  state_.RefEditOffset = 0;
  state_.AnalysisEnabled = 1;
  EnableAnalysisCommands();
  state_.MultiViewDone = 0;
}

void TTERMINAL::FormShow() { LocaliseMainForm(); }

void TTERMINAL::FormActivate() {
  if (closing_) return;
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(activationDepth_);

  // Once the run has started, the window becoming active again (a window
  // over it closing, a click on it) leaves the user's recording selected:
  // the next command acts on it. It is found again in the list filled anew
  // below, whatever another program changed meanwhile, unless the patient
  // interface or SetPos chooses the row.
  std::optional<GridSelection> kept;
  if (activatedBefore_) kept = Selection(state_.EcgIndexList);
  activatedBefore_ = true;

  const bool readsIdentFile = state_.Profile().mainWindow.activationReadsIdentFile;
  // Three or four patient arguments decide the patient: an ident.xml of an
  // earlier patient goes before anything reads it.
  if (readsIdentFile && state_.Arguments.size() > 2) DeleteIdentFile(state_);
  ResetStateAtActivation(state_);
  ApplyLayout();
  LoadSettings(state_, CurrentPrinterIndex());
  InitialiseData();
  bool interfaceChose = false;  // the interface's patient is listed and selected
  if (readsIdentFile) {
    if (ActivationLooksUpPatient(state_)) {
      LoadInterfacePatient(state_);
      interfaceChose = LookUpLastName(state_.LookupName);
    }
  } else if (state_.settings.Interfacing == 0) {
    DeleteIdentFile(state_);
    state_.EcgArgument = HasEcgArgument(state_.Arguments) ? 1 : 0;
    // The run starts on the row of the recording the command line names.
    if (!kept) EcgList->SetRow(EcgArgumentRow(state_.EcgIndexList, state_.Arguments));
  } else {
    LoadInterfacePatient(state_);
    interfaceChose = LookUpLastName(state_.LookupName);
  }
  EcgList->setFocus();
  if (!kept || interfaceChose) EcgList->SetRow(StepToLookupRow(state_.EcgIndexList, EcgList->Row(), state_));
  LoadInterfacePatient(state_);
  if (kept && !interfaceChose) {
    if (const int row = RowOfKeptSelection(state_.EcgIndexList, *kept); row > 0) EcgList->SetRow(row);
  }
  SelectSetPosRow();
  if (!readsIdentFile && state_.settings.Indexeren == 1) UpdateSpeedButtonClick();
  // A window opened here re-activates the main window when it closes; that
  // activation refreshes the grid but opens nothing, so closing the setup
  // window never opens it again inside itself.
  if (activationDepth_ == 1) {
    // Every click on the main window activates it; the view the argument
    // opened stays as it is rather than being opened once more.
    if (state_.EcgArgument == 1 && state_.EcgArgumentDone == 0 && !MultiViewOpen(state_)) ManySpeedButtonClick();
    if (state_.settings.First == 0) SetupClick();
  }
}

void TTERMINAL::SelectSetPosRow() {
  if (state_.SetPosRow <= 0) return;
  if (EcgList->SetRow(state_.SetPosRow) || setPosReported_) return;
  // The sibling program's row may name a recording this list does not have
  // (another work directory): the selection stays, and that is said once.
  setPosReported_ = true;
  Dialogs().ShowMessage(SetPosPastGridMessage(state_.SetPosRow, int(state_.EcgIndexList.size())));
}

void TTERMINAL::FormClose(CloseAction& action) {
  (void)action;
  closing_ = true;
  CloseMultiView(state_);
  RestoreSavedPrinter(state_);
  state_.EcgIndexList.clear();
  state_.IndexFields.clear();
}

void TTERMINAL::paintEvent(QPaintEvent* event) {
  TForm::paintEvent(event);
  RunGuarded([this] { EnableAnalysisCommands(); });
}

void TTERMINAL::mousePressEvent(QMouseEvent* event) {
  TForm::mousePressEvent(event);
  RunGuarded([this] {
    if (state_.MultiViewDone == 1) RunMainWindowCall(MainWindowCall::Invisible, state_, *this);
    EnableAnalysisCommands();
  });
}

bool TTERMINAL::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4}) {
      if (watched != box) continue;
      const int key = static_cast<QKeyEvent*>(event)->key();
      RunGuarded([&] { EditKeyDown(box, key); });
      // Enter leaves the box; Up and Down have no meaning in a one-line box.
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) return true;
    }
  }
  if (watched == EcgList && event->type() == QEvent::KeyPress) {
    bool handled = false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    RunGuarded([&] { EcgListKeyDown(key, handled); });
    if (handled) return true;
  }
  return TForm::eventFilter(watched, event);
}

void TTERMINAL::EcgListKeyDown(int key, bool& handled) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      handled = true;
      ListBox1DblClick();
      break;
    case Qt::Key_Delete:
      handled = true;
      Delete1Click();
      break;
    case Qt::Key_Up:
    case Qt::Key_Down:
      state_.PageOffset = 0;
      EnableAnalysisCommands();
      break;
    default:
      break;
  }
}

void TTERMINAL::Edit1Change() { SelectLastNameRow(); }

bool TTERMINAL::SelectLastNameRow() {
  const int row = LastNameSearchRow(state_.EcgIndexList, Edit1->text());
  return row > 0 && EcgList->SetRow(row);
}

void TTERMINAL::FieldSearch(QLineEdit* box) {
  const SearchField field = box == Edit2   ? SearchField::FirstName
                            : box == Edit3 ? SearchField::BirthDate
                                           : SearchField::Number;
  const int row = FieldSearchRow(state_.EcgIndexList, field, box->text(), state_.SearchStartIndex);
  if (row > 0) EcgList->SetRow(row);
}

void TTERMINAL::Edit2Change() { FieldSearch(Edit2); }
void TTERMINAL::Edit3Change() { FieldSearch(Edit3); }
void TTERMINAL::Edit4Change() { FieldSearch(Edit4); }

void TTERMINAL::EditKeyDown(QLineEdit* box, int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    EcgList->setFocus();
  } else if (box != Edit1 && (key == Qt::Key_Up || key == Qt::Key_Down)) {
    state_.SearchStartIndex = key == Qt::Key_Up ? 0 : EcgList->Row();
    FieldSearch(box);
  }
  EnableAnalysisCommands();
}

void TTERMINAL::SearchLastName(const QString& name) { LookUpLastName(name); }

bool TTERMINAL::LookUpLastName(const QString& name) {
  {
    const QSignalBlocker block(Edit1);
    Edit1->setText(name);
  }
  return SelectLastNameRow();
}

void TTERMINAL::InitialiseData() {
  {
    BusyCursor busy;
    {
      KeepCurrentHeader keep(state_);
      InitialiseIndexList(state_);
    }
    FillRecordingGrid();
  }
  if (QString message = WorkDirAccessMessage(state_); message != workDirAccessSaid_) {
    workDirAccessSaid_ = std::move(message);
    if (!workDirAccessSaid_.isEmpty()) Dialogs().ShowMessage(workDirAccessSaid_);
  }
  EcgList->setFocus();
  EnableAnalysisCommands();
}

void TTERMINAL::FillRecordingGrid() {
  // The grid shows the list itself; a row is split into its cells when shown.
  EcgList->SetRowLines(1, state_.EcgIndexList, [](const QString& line) {
    const RecordingGridRow cells = GridRowOf(line);
    return QStringList(cells.begin(), cells.end());
  });
  // Like the original's grid, the list always has a selected row: the first
  // one until something else selects another.
  if (EcgList->Row() < 1) EcgList->SetRow(1);
}

void TTERMINAL::ShowReplacedIndexList(const QStringList& before) {
  const GridSelection selected = Selection(before);
  FillRecordingGrid();
  if (const int row = RowOfKeptSelection(state_.EcgIndexList, selected); row > 0) EcgList->SetRow(row);
}

GridSelection TTERMINAL::Selection(const QStringList& shown) const {
  const int row = EcgList->Row();
  return {shown.value(row - 1), row};
}

void TTERMINAL::RunCommand(MainCommand command) {
  if (command != MainCommand::None) RunMainCommand(command, state_, *this);
}

void TTERMINAL::PrintSpeedButtonClick() {
  RunMainWindowCall(MainWindowCall::PrintSpeedButtonClick, state_, *this);
}

void TTERMINAL::Button1Click() { RunMainWindowCall(MainWindowCall::Button1Click, state_, *this); }
void TTERMINAL::Button2Click() { RunMainWindowCall(MainWindowCall::Button2Click, state_, *this); }
void TTERMINAL::Button3Click() { RunMainWindowCall(MainWindowCall::Button3Click, state_, *this); }
void TTERMINAL::SpeedButton3Click() { RunMainWindowCall(MainWindowCall::SpeedButton3Click, state_, *this); }
void TTERMINAL::AdvancedSpeedButtonClick() {
  RunMainWindowCall(MainWindowCall::AdvancedSpeedButtonClick, state_, *this);
}

void TTERMINAL::UpdateSpeedButtonClick() {
  if (state_.ProtocolCancelled) return;
  const GridSelection selected = Selection(state_.EcgIndexList);
  QString lastIndexedName;  // the patient of the last file the reindex read
  {
    BusyCursor busy;
    KeepCurrentHeader keep(state_);
    ReindexWorkDir(state_);
    lastIndexedName = FixedFieldToString(state_.EcgHeader.PatientName);
  }
  InitialiseData();
  if (const int row = RowOfKeptSelection(state_.EcgIndexList, selected); row > 0) {
    EcgList->SetRow(row);
  } else {
    SearchLastName(lastIndexedName);
  }
}

void TTERMINAL::StoppenClick() {
  RestoreSavedPrinter(state_);
  Close();
}

void TTERMINAL::ListBox1DblClick() {
  if (ScreenWidth() <= 1000) {
    ViewClick();
  } else {
    ManySpeedButtonClick();
  }
}

void TTERMINAL::SelectGridRow(int row) { EcgList->SetRow(row); }

int TTERMINAL::SelectedGridRow() const { return EcgList->Row(); }

void TTERMINAL::ShowStatistics(const std::vector<int>& rows, const QString& label) {
  QStringList lines;
  for (int row : rows) {
    if (row >= 1 && row <= state_.EcgIndexList.size()) lines << state_.EcgIndexList[row - 1];
  }
  EcgList2->SetRowLines(1, lines, [](const QString& line) {
    const RecordingGridRow cells = GridRowOf(line);
    return QStringList(cells.begin(), cells.end());
  });
  // Like every grid: a title row and at least one row under it.
  if (lines.isEmpty()) EcgList2->SetRowCount(2);
  Label2->setText(label);
  Label2->adjustSize();
}

void TTERMINAL::EcgList2Click() {
  const int row = EcgList2->Row();
  if (row < 1) return;
  RecordingGridRow cells;
  for (int c = 0; c < kRecordingGridColumns; ++c) cells[c] = EcgList2->Cells(c, row);
  // The empty row of a run without matches names no patient.
  if (std::all_of(cells.begin(), cells.begin() + 4, [](const QString& c) { return c.isEmpty(); })) return;
  EcgList->setFocus();
  EcgList->SetRow(StatisticsPatientRow(state_.EcgIndexList, cells));
}

std::unique_ptr<TTERMINAL> StartMainWindow(AppState& state) {
  // A state that no program filled (tests) gets the shared windows.
  if (state.windows.Empty()) InstallProgramWindows(state, StandardProgram(state.build));
  auto window = CreateForm<TTERMINAL>(state);
  window->Show();
  return window;
}

}  // namespace vantrel
