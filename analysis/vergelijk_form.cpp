/*
 * The comparator window: it matches the current recording's leads against the recordings of a
 * library folder chosen in ComboBox2, lists the best rows in six side-by-side columns that move
 * together, and draws the current and a chosen library recording on an image canvas. BuildControls
 * creates everything at design sizes, and ApplyLayout places it for the screen. FormActivate loads
 * the check boxes, patient fields and folder list from the settings, and makes the smoothed copy
 * of the current leads once. StartSpeedButtonClick runs the comparison, fills the columns and
 * writes the result files. Closing runs ClosingStep once, which stores the check boxes and the
 * edited patient fields and protocol lines.
 */
#include "analysis/vergelijk_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/setup_comp_form.h"
#include "analysis/vergelijk_texts.h"
#include "core/fixed_fields.h"
#include "core/recording_loader.h"
#include "core/window_registry.h"
#include "core/window_texts.h"
#include "platform/apply_localisation.h"
#include "platform/canvas.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/message_pump.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// ApplyLayout falls back to this width when ComparatorWidening gives none.
constexpr int kColumnWidth = 288;  // the left column as designed (screens up to 800 pixels)
constexpr int kMemoLines = 9;

// The names are in the order of LeadBoxes and of Selection().leads. A single-lead view n (1 to 12)
// uses the box at index n-1.
const char* const kLeadBoxNames[kComparedLeadCount] = {"D1", "D2", "D3", "AVR", "AVL", "AVF",
                                                       "V1", "V2", "V3", "V4", "V5", "V6"};
// The six columns hold, in order, the file name and the P, QRS, ST, T and total texts, as
// StartSpeedButtonClick adds them.
const char* const kRankedNames[6] = {"ListBox6", "ListBox7", "ListBox8", "ListBox9", "ListBox10", "ListBox11"};
// Ranked columns as designed: left and width.
const int kRankedDesign[6][2] = {{0, 64}, {64, 64}, {106, 42}, {149, 42}, {192, 42}, {234, 53}};

// Returns the widget it is given, so a control can be created and named in one expression.
template <class W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QToolButton* MakeToolButton(const char* name, const QString& text, QWidget* parent) {
  auto* b = Named(new QToolButton(parent), name);
  b->setText(text);
  b->setAutoRaise(false);
  return b;
}

CheckBox* MakeCheckBox(const char* name, const QString& text, QWidget* parent) {
  return Named(new CheckBox(text, parent), name);
}

// A case-insensitive substring test: any folder path containing "ECGBIB" in any case matches.
bool ContainsEcgBib(const QString& dir) { return dir.contains(QStringLiteral("ecgbib"), Qt::CaseInsensitive); }

// The ranked columns reach down to the bottom of the client area, whatever
// the window manager's frame and the menu bar leave of the window's height.
class RankedColumnsFollowTheClient : public QObject {
 public:
  // Parented to the client, so it is destroyed together with the client; no pointer to it is kept.
  RankedColumnsFollowTheClient(QWidget* client, const std::array<ListBox*, 6>& columns)
      : QObject(client), client_(client), columns_(columns) {
    client->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == client_ && event->type() == QEvent::Resize) {
      for (ListBox* column : columns_) {
        // Each column's new height is the client height minus the column's top minus 4, but never
        // less than 60. For example, a client 700 high with a column at y 500 gives 196.
        column->resize(column->width(), std::max(kMinimumHeight, client_->height() - column->y() - kBottomMargin));
      }
    }
    // Returning false lets the resize event still reach the client.
    return false;
  }

 private:
  static constexpr int kMinimumHeight = 60;
  static constexpr int kBottomMargin = 4;
  QWidget* client_;
  std::array<ListBox*, 6> columns_;
};

}  // namespace

TVergelijkForm::TVergelijkForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TVergelijkForm"));
  // Minimise and maximise only: no system menu, no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  SetCaption(QStringLiteral("   Comparator"));
  BuildControls();
}

TVergelijkForm::~TVergelijkForm() {
  // The canvas is detached here because canvas_ is destroyed before the base class deletes the
  // child surface. Without this, the surface would briefly point at a freed canvas.
  if (surface_ != nullptr) surface_->ShowCanvas(nullptr);
}

void TVergelijkForm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  MainMenu1 = Named(new QMenuBar(this), "MainMenu1");
  QMenu* setup = MainMenu1->addMenu(QStringLiteral("Setup"));
  QAction* directory = setup->addAction(QStringLiteral("Directory"));
  directory->setObjectName(QStringLiteral("Directory1"));
  QAction* other = setup->addAction(QStringLiteral("Other"));
  other->setObjectName(QStringLiteral("setup1"));
  Connect(directory, &QAction::triggered, this, [this] { Directory1Click(); });
  Connect(other, &QAction::triggered, this, [this] { setup1Click(); });
  layout->setMenuBar(MainMenu1);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Client"));
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, ToQColor(clSilver));
  client->setPalette(palette);
  layout->addWidget(client, 1);

  // --- the top bar ---------------------------------------------------------------------
  Panel1 = Named(new QWidget(client), "Panel1");
  // The width of 1024 lasts only until ApplyLayout, which runs at the end of BuildControls, sets
  // the screen width.
  Panel1->setGeometry(0, 0, 1024, kTopBarHeight);
  ComboBox2 = Named(new QComboBox(Panel1), "ComboBox2");
  ComboBox2->setToolTip(QStringLiteral("Workdirectory"));
  ComboBox2->setGeometry(4, 4, 180, 24);
  StartSpeedButton = MakeToolButton("StartSpeedButton", QStringLiteral("&Start"), Panel1);
  StartSpeedButton->setGeometry(188, 4, 60, 24);
  StopSpeedButton = MakeToolButton("StopSpeedButton", QStringLiteral("Stop"), Panel1);
  StopSpeedButton->setGeometry(250, 4, 50, 24);
  BitBtn1 = Named(new QPushButton(QStringLiteral("&Ok"), Panel1), "BitBtn1");
  BitBtn1->setGeometry(304, 4, 70, 24);
  BitBtn2 = Named(new QPushButton(QStringLiteral("&Cancel"), Panel1), "BitBtn2");
  BitBtn2->setGeometry(378, 4, 70, 24);
  for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);
  Label2 = Named(new QLabel(QString(), Panel1), "Label2");
  Label2->setGeometry(456, 4, 40, 24);
  LampSpeedButton = MakeToolButton("LampSpeedButton", QStringLiteral("N"), Panel1);
  AlertSpeedButton = MakeToolButton("AlertSpeedButton", QStringLiteral("!"), Panel1);
  AlertSpeedButton1 = MakeToolButton("AlertSpeedButton1", QStringLiteral("!"), Panel1);
  // The three indicator buttons start hidden at x 500, 530 and 560. Start shows the lamp for an
  // ecgbib folder, and Timer2 then blinks the two alert buttons.
  int x = 500;
  for (QToolButton* b : {LampSpeedButton, AlertSpeedButton, AlertSpeedButton1}) {
    b->setGeometry(x, 4, 28, 24);
    b->hide();
    x += 30;
  }
  LampSpeedButton->setToolTip(QStringLiteral("NORMALISATION POSITION !!!"));
  AlertSpeedButton->setToolTip(QStringLiteral("NORMALISATION POSITION !!!"));

  CheckBox1 = MakeCheckBox("CheckBox1", QStringLiteral("D1-V6"), Panel1);
  // Wide enough for "D1-V6" whole; the lead boxes follow it.
  CheckBox1->setGeometry(4, 34, 62, 22);
  // The lead boxes step by 52 from x 68, so D1 sits at 68 and V6 at 640. After the loop x is 692,
  // and the 12-pixel gap puts P at 704, QRS at 758, ST at 812 and T at 866.
  x = 68;
  for (int i = 0; i < kComparedLeadCount; ++i) {
    LeadBoxes[i] = MakeCheckBox(kLeadBoxNames[i], QString::fromLatin1(kLeadBoxNames[i]), Panel1);
    LeadBoxes[i]->setGeometry(x, 34, 50, 22);
    x += 52;
  }
  PCheckBox = MakeCheckBox("PCheckBox", QStringLiteral("P"), Panel1);
  QRSCheckBox = MakeCheckBox("QRSCheckBox", QStringLiteral("QRS"), Panel1);
  STCheckBox = MakeCheckBox("STCheckBox", QStringLiteral("ST"), Panel1);
  TCheckBox = MakeCheckBox("TCheckBox", QStringLiteral("T"), Panel1);
  x += 12;
  for (CheckBox* b : {PCheckBox, QRSCheckBox, STCheckBox, TCheckBox}) {
    b->setGeometry(x, 34, 52, 22);
    x += 54;
  }

  // --- the left column: current patient and text, library text, ranking ---------------
  const int top = kTopBarHeight + 1;
  Panel2 = Named(new QWidget(client), "Panel2");
  Panel2->setGeometry(4, top, kColumnWidth, 52);
  Edit2 = Named(new QLineEdit(Panel2), "Edit2");
  Edit3 = Named(new QLineEdit(Panel2), "Edit3");
  Edit4 = Named(new QLineEdit(Panel2), "Edit4");
  Edit5 = Named(new QLineEdit(Panel2), "Edit5");
  Memo2 = Named(new QPlainTextEdit(client), "Memo2");
  Memo2->setToolTip(QStringLiteral("Protocol"));
  Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
  SpeedButton2 = MakeToolButton("SpeedButton2", QStringLiteral("^"), client);
  Label1 = Named(new QLabel(QStringLiteral("Personal conclusion"), client), "Label1");
  Edit1 = Named(new QLineEdit(client), "Edit1");
  Edit1->setReadOnly(true);
  Memo1 = Named(new QPlainTextEdit(client), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  for (int i = 0; i < 6; ++i) RankedColumns[i] = Named(new ListBox(client), kRankedNames[i]);
  new RankedColumnsFollowTheClient(client, RankedColumns);

  // --- the drawing area ----------------------------------------------------------------
  surface_ = new PictureSurface(client);
  surface_->setObjectName(QStringLiteral("PaintBox1"));
  // A 100 by 100 canvas that ApplyLayout resizes to the drawing area.
  canvas_ = std::make_unique<ImageCanvas>(100, 100);
  surface_->ShowCanvas(canvas_.get());
  surface_->OnMouseDown = [this](Qt::MouseButton button, int mx, int my) { PaintBox1MouseDown(button, mx, my); };

  Timer1 = Named(new Timer(this), "Timer1");
  // Timer1 closes the window kCloseDelay after it is armed. Only StartSpeedButtonClick arms it,
  // and only under DirectStartComparator. FormCloseQuery stops it.
  Timer1->SetInterval(kCloseDelay);
  Timer1->OnTimer = [this] { StopSpeedButtonClick(); };
  Timer2 = Named(new Timer(this), "Timer2");
  // Timer2 ticks every second from creation, but does nothing while the lamp is hidden.
  Timer2->SetInterval(1000);
  Timer2->OnTimer = [this] { Timer2Timer(); };
  Timer2->SetEnabled(true);

  Connect(StartSpeedButton, &QToolButton::clicked, this, &TVergelijkForm::StartSpeedButtonClick);
  Connect(StopSpeedButton, &QToolButton::clicked, this, &TVergelijkForm::StopSpeedButtonClick);
  // OK only closes, like Stop. Storing the edits happens in FormCloseQuery, whichever button
  // closed the window.
  Connect(BitBtn1, &QPushButton::clicked, this, &TVergelijkForm::StopSpeedButtonClick);
  Connect(BitBtn2, &QPushButton::clicked, this, &TVergelijkForm::BitBtn2Click);
  Connect(SpeedButton2, &QToolButton::clicked, this, &TVergelijkForm::SpeedButton2Click);
  for (QToolButton* b : {LampSpeedButton, AlertSpeedButton, AlertSpeedButton1}) {
    Connect(b, &QToolButton::clicked, this, &TVergelijkForm::LampSpeedButtonClick);
  }
  CheckBox1->OnClick = [this] { CheckBox1Click(); };
  Connect(ComboBox2, &QComboBox::activated, this, &TVergelijkForm::ComboBox2Change);
  for (int i = 0; i < 6; ++i) {
    RankedColumns[i]->OnClick = [this, i] { RankedColumnClick(i); };
    Connect(RankedColumns[i], &QListWidget::itemDoubleClicked, this, [this, i] {
      // ListBox6DblClick reads the selection of column 0, so a double click in any other column
      // first moves every column to that row.
      if (i > 0) SelectRow(RankedColumns[i]->ItemIndex());
      ListBox6DblClick();
    });
  }
  // Laid out here as if opened from the main window; OpenComparatorWindow calls ApplyLayout again
  // with the real origin.
  ApplyLayout(ScreenWidth(), ScreenHeight(), ComparatorOrigin::MainWindow);
}

void TVergelijkForm::ApplyLayout(int screenW, int screenH, ComparatorOrigin origin) {
  const ComparatorColumns widened = ComparatorWidening(screenW, origin);
  const int memoWidth = widened.memoWidth.value_or(kColumnWidth);
  const int panelWidth = widened.panelWidth.value_or(kColumnWidth);
  const int top = kTopBarHeight + 1;
  Panel1->setGeometry(0, 0, screenW, kTopBarHeight);
  Panel2->setGeometry(4, top, panelWidth, 52);
  // For example, a panel width of 288 gives half = 142: Edit2 sits at 0 and Edit3 at 146, both 142
  // wide, ending at 288.
  const int half = (panelWidth - 4) / 2;
  Edit2->setGeometry(0, 2, half, 22);
  Edit3->setGeometry(half + 4, 2, half, 22);
  Edit4->setGeometry(0, 28, half, 22);
  Edit5->setGeometry(half + 4, 28, half, 22);
  // The left column stacks downward. After Memo1, y equals top+360 at the fixed heights used here.
  int y = top + 54;
  Memo2->setGeometry(4, y, memoWidth, 150);
  y += 152;
  SpeedButton2->setGeometry(4, y, 26, 24);
  Label1->setGeometry(34, y, memoWidth - 30, 24);
  y += 26;
  Edit1->setGeometry(4, y, memoWidth, 22);
  y += 24;
  Memo1->setGeometry(4, y, memoWidth, 100);
  y += 104;
  // The 52 matches the height OpenComparatorWindow takes off the window. For example, y 400 on a
  // 768-pixel screen gives 768-52-400-40 = 276, never less than 60.
  const int listHeight = std::max(60, screenH - 52 - y - 40);
  for (int i = 0; i < 6; ++i) {
    const auto [left, width] = widened.rankedColumns[i].value_or(std::pair{kRankedDesign[i][0], kRankedDesign[i][1]});
    RankedColumns[i]->setGeometry(4 + left, y, width, listHeight);
  }
  const QRect box = PaintBoxBounds(screenW, screenH, kTopBarHeight);
  surface_->setGeometry(box);
  // The canvas is kept at least 1 by 1 even when the box has no area.
  canvas_->Resize(std::max(1, box.width()), std::max(1, box.height()));
  surface_->update();
}

CompareSelection TVergelijkForm::Selection() const {
  CompareSelection s;
  s.p = PCheckBox->Checked();
  s.qrs = QRSCheckBox->Checked();
  s.st = STCheckBox->Checked();
  s.t = TCheckBox->Checked();
  for (int i = 0; i < kComparedLeadCount; ++i) s.leads[i] = LeadBoxes[i]->Checked();
  return s;
}

QImage TVergelijkForm::Picture() const { return canvas_->Image(); }
QWidget* TVergelijkForm::Surface() const { return surface_; }

QString TVergelijkForm::SelectedLibraryDir() const {
  const int item = ComboBox2->currentIndex();
  // With no entry chosen, currentIndex is -1 and the folder is an empty string.
  return item >= 0 ? ComboBox2->itemText(item) : QString();
}

void TVergelijkForm::FormActivate() {
  // Read again at every activation, so changes made by the setup dialog are used by the next run.
  prefilter_ = ReadPrefilterChecks();
  const CompareSelection boxes = SelectionFromSettings(state_.settings);
  PCheckBox->SetChecked(boxes.p);
  QRSCheckBox->SetChecked(boxes.qrs);
  STCheckBox->SetChecked(boxes.st);
  TCheckBox->SetChecked(boxes.t);
  for (int i = 0; i < kComparedLeadCount; ++i) LeadBoxes[i]->SetChecked(boxes.leads[i]);
  const EcgTextBlock& text = state_.EcgHeader;
  Edit2->setText(FixedFieldToString(text.PatientName));
  Edit3->setText(FixedFieldToString(text.PatientFirstName));
  Edit4->setText(FixedFieldToString(text.PatientBirthDate));
  Edit5->setText(FixedFieldToString(text.PatientNumber));
  // Each activation returns the drawing to the overview of all leads.
  viewLead_ = kOverviewView;
  ComboBox2->clear();
  for (const QString& dir : state_.settings.Dirs) ComboBox2->addItem(dir);
  // A CompDirNR outside 0 to 3 selects no folder.
  ComboBox2->setCurrentIndex(state_.settings.CompDirNR >= 0 && state_.settings.CompDirNR < 4
                                 ? state_.settings.CompDirNR
                                 : -1);
  Memo1->clear();
  Memo2->setPlainText(CurrentProtocolLines(text).join(u'\n'));
  // The smoothed copy is made once and kept across activations. recordingPath_ is fixed at the
  // first activation that has a current file, resolved in the current folder.
  if (!currentLeads_.Made()) {
    if (recordingPath_.isEmpty() && !state_.CurrentEcgFile.isEmpty()) {
      recordingPath_ = state_.currentDir.Resolve(state_.CurrentEcgFile);
    }
    currentLeads_.MakeOnce(state_.LeadBuffers, state_.settings.Filter);
  }
  // When the P-onset reference point equals 1, the P box is cleared even though the settings
  // checked it.
  if (state_.CurrentRefPoints[kPOnset] == 1) PCheckBox->SetChecked(false);
  // The automatic run happens once: a dialog of the window closing
  // activates it again, and running again would never let it close.
  if (state_.settings.DirectStartComparator == 1 && !automaticRunDone_) {
    automaticRunDone_ = true;
    StartSpeedButtonClick();
  }
}

void TVergelijkForm::StartSpeedButtonClick() {
  const QString dir = SelectedLibraryDir();
  if (ContainsEcgBib(dir)) LampSpeedButton->show();
  // The previous run and columns are cleared before the folder check, so a failed start leaves the
  // ranking empty.
  run_ = ComparatorRun{};
  ClearRankedColumns();
  const QString hostDir = FolderHostPath(dir);
  if (hostDir.isEmpty() || !DirectoryExists(hostDir)) {
    Dialogs().MessageDlg(CannotFindDirectoryMessage(dir), MsgKind::Warning, mbOK);
    Close();
    return;
  }
  libraryDir_ = hostDir;
  {
    // The busy cursor lasts for this block only, and it also ends when the block is left by the
    // throw below.
    BusyCursor busy;
    ComparatorOptions options;
    options.selection = Selection();
    options.pqCheck = prefilter_.pqCheck;
    options.freqCheck = prefilter_.freqCheck;
    options.filter = state_.settings.Filter;
    options.taal = state_.settings.Taal;
    run_ = RunComparator(state_, CurrentLeads(), hostDir, options, header_);
    // Adds up to kRankedRows rows in the order of run_.picks. Row k of every column describes the
    // same comparison row.
    for (int k = 0; k < kRankedRows && !run_.Empty(); ++k) {
      const CompareRow& row = run_.rows[run_.picks[k]];
      const QString texts[6] = {row.fileName, row.PText(), row.QrsText(), row.StText(), row.TText(), row.TotalText()};
      for (int c = 0; c < 6; ++c) RankedColumns[c]->addItem(texts[c]);
    }
    // The ranking stays on screen when a result file cannot be written.
    const QString workDir = FolderHostPath(state_.settings.WorkDir);
    if (workDir.isEmpty()) {
      // This throw happens after the columns are filled. It skips the result files and the rest of
      // this method, including the selection and the arming of Timer1.
      throw InOutError(CannotFindDirectoryMessage(state_.settings.WorkDir));
    }
    WriteCompareResultFiles(state_, hostDir, workDir, run_, state_.settings.Taal, header_);
  }
  if (run_.Empty()) {
    Dialogs().ShowMessage(QString::fromLatin1(kNoEcgFoundMessage));
  } else {
    RankedColumns[0]->setFocus();
  }
  if (!run_.Empty()) {
    const int item = state_.settings.CompDirNR;
    const bool bib = item >= 0 && item < ComboBox2->count() && ContainsEcgBib(ComboBox2->itemText(item));
    // An ecgbib folder starts on row 0, and any other folder on row 1. SelectRow skips a row that
    // a column lacks, so a one-row result from another folder keeps its selection.
    SelectRow(bib ? 0 : 1);
    // The selected row is drawn at once only when there are more than two rows.
    if (RankedColumns[0]->count() > 2) ListBox6DblClick();
  }
  // The run's means on the calibration histograms, as the lamp shows them.
  if (state_.Profile().comparatorRunEndsWithHistograms) LampSpeedButtonClick();
  // Armed once the run's last step is done: the automatic close never takes
  // the window away under a message of the run (a missing calibration file).
  if (state_.settings.DirectStartComparator == 1) Timer1->SetEnabled(true);
}

const LeadBufferSet& TVergelijkForm::CurrentLeads() const {
  // Before the first activation there is no smoothed copy yet.
  return currentLeads_.Or(state_.LeadBuffers);
}

void TVergelijkForm::ClearRankedColumns() {
  for (ListBox* column : RankedColumns) column->clear();
}

int TVergelijkForm::SelectedRow() const { return RankedColumns[0]->ItemIndex(); }

void TVergelijkForm::SelectRow(int row) {
  selectingRow_ = true;
  // The guard clears selectingRow_ on every exit. While the flag is set, the OnClick that
  // SetItemIndex fires in each column returns at once.
  const auto done = qScopeGuard([this] { selectingRow_ = false; });
  for (ListBox* column : RankedColumns) {
    // Rows outside a column's range are skipped, so row -1 changes nothing.
    if (row >= 0 && row < column->count()) column->SetItemIndex(row);
  }
}

void TVergelijkForm::RankedColumnClick(int column) {
  // The other columns following the row run this too; the row is shown once.
  if (selectingRow_) return;
  SelectRow(RankedColumns[column]->ItemIndex());
  ListBox6DblClick();
}

void TVergelijkForm::ListBox6DblClick() {
  const int row = SelectedRow();
  // A double click on an empty column has no row to show.
  if (row < 0) return;
  ShowRankedRow(row);
}

void TVergelijkForm::ShowRankedRow(int row) {
  // The file name comes from column 0 and is joined to the folder of the last successful start.
  // Nothing is drawn unless that folder is set, the file exists and it loads.
  const QString name = RankedColumns[0]->item(row)->text();
  const QString path = libraryDir_ + u'/' + name;
  if (!libraryDir_.isEmpty() && FileExists(path) &&
      LoadLibraryRecording(path, state_.settings.Taal, state_.CompareLeadBuffers, header_)) {
    Memo1->setPlainText(LibraryTextLines(header_).join(u'\n'));
    Edit1->setText(LibraryPatientLine(header_));
    NormaliseComparedLeads(state_.CompareLeadBuffers, state_.settings.Filter);
    DrawShownRow();
  }
  // The row number is shown counting from 1, even when loading failed.
  Label2->setText(QString::number(row + 1));
}

void TVergelijkForm::DrawShownRow() {
  const ComparedLeads leads{CurrentLeads(), state_.CurrentRefPoints[kQrsOnset], state_.CompareLeadBuffers,
                            header_.QrsOnsetCopy};
  const int w = canvas_->Width();
  const int h = canvas_->Height();
  if (viewLead_ == kOverviewView) {
    PaintComparatorOverview(*canvas_, w, h, leads, Selection().leads);
  } else if (viewLead_ >= 1 && viewLead_ <= kComparedLeadCount && LeadBoxes[viewLead_ - 1]->Checked()) {
    PaintComparatorLead(*canvas_, w, h, leads, viewLead_);
  }
  surface_->update();
}

void TVergelijkForm::PaintBox1MouseDown(Qt::MouseButton button, int x, int y) {
  // ViewLeadAt maps the button and position to a view. No view leaves the drawing as it is.
  const std::optional<int> lead = ViewLeadAt(button, x, y, canvas_->Width(), canvas_->Height());
  if (!lead) return;
  viewLead_ = *lead;
  // The redraw goes through ListBox6DblClick, which loads the selected row's file again.
  if (RankedColumns[0]->count() > 0) ListBox6DblClick();
}

void TVergelijkForm::CheckBox1Click() {
  std::array<bool, kComparedLeadCount> leads;
  for (int i = 0; i < kComparedLeadCount; ++i) leads[i] = LeadBoxes[i]->Checked();
  // ToggleLeadBoxes works on the array in place, and the result is written back to the boxes.
  ToggleLeadBoxes(leads);
  for (int i = 0; i < kComparedLeadCount; ++i) LeadBoxes[i]->SetChecked(leads[i]);
}

void TVergelijkForm::SpeedButton2Click() {
  auto lines = [](const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    // QString::split of an empty text would give one empty line, so an empty memo gives no lines
    // instead.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
  };
  Memo2->setPlainText(AdoptLibraryText(lines(Memo2), lines(Memo1)).join(u'\n'));
}

void TVergelijkForm::ComboBox2Change() {
  // The listing looks at the folder chosen, or at the work folder when that
  // one does not exist; when it finds no recording the first entry is chosen.
  ClearRankedColumns();
  run_ = ComparatorRun{};
  const QString chosen = FolderHostPath(SelectedLibraryDir());
  const QString listed =
      !chosen.isEmpty() && DirectoryExists(chosen) ? chosen : FolderHostPath(state_.settings.WorkDir);
  // The run was cleared above, so the lamp view that follows starts from empty totals.
  if (listed.isEmpty() || ListFiles(listed, QString::fromLatin1(kLibraryFileMask)).isEmpty()) {
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
  }
}

void TVergelijkForm::LampSpeedButtonClick() {
  const QString path = MapWindowsPath(QString::fromLatin1(kNormalisationFile));
  if (path.isEmpty() || !FileExists(path)) {
    Dialogs().ShowMessage(QString::fromLatin1(kNormalisationMissingMessage));
    return;
  }
  const NormalisationHistograms histograms = ReadNormalisationHistograms(path);
  // A count of 0, for example after a cleared run, is raised to 1 in run_ itself before painting.
  if (run_.totals.count == 0) run_.totals.count = 1;
  PaintNormalisationView(*canvas_, canvas_->Width(), canvas_->Height(), histograms, run_.totals, Selection());
  surface_->update();
}

void TVergelijkForm::Timer2Timer() {
  // Both alert buttons start hidden and flip together every second, so they blink in step while
  // the lamp is shown.
  if (!LampSpeedButton->isVisible()) return;
  AlertSpeedButton->setVisible(!AlertSpeedButton->isVisible());
  AlertSpeedButton1->setVisible(!AlertSpeedButton1->isVisible());
}

void TVergelijkForm::Directory1Click() {
  // The directories dialog belongs to the setup windows; the activation that
  // follows its closing lists the directories it stored.
  OpenCommandWindow(state_, CommandWindow::ComparatorDirectoryDialog);
}

void TVergelijkForm::setup1Click() {
  auto dialog = CreateForm<TSetupCompForm>(state_, this);
  // The dialog is modal over this window and is freed when this method returns.
  dialog->ShowModal();
}

void TVergelijkForm::StopSpeedButtonClick() { Close(); }

void TVergelijkForm::BitBtn2Click() { Close(); }

bool TVergelijkForm::FormCloseQuery() {
  // Timer1 is stopped first, so a delayed close cannot fire during or after closing.
  Timer1->SetEnabled(false);
  if (!closingDone_) {
    // ClosingStep runs once however often a close is asked for, and closing is always allowed.
    closingDone_ = true;
    ClosingStep();
  }
  return true;
}

void TVergelijkForm::ClosingStep() {
  // The check boxes are saved even when there is no recording to store the edits in.
  ReportFirstError().Run([this] { WriteComparatorChecks(Selection()); });
  if (recordingPath_.isEmpty() || !FileExists(recordingPath_)) return;
  ComparatorEdits edits;
  edits.name = Edit2->text();
  edits.firstName = Edit3->text();
  edits.birthDate = Edit4->text();
  edits.number = Edit5->text();
  edits.lines = Memo2->toPlainText().split(u'\n').mid(0, kMemoLines);
  ReportFirstError().Run([&] { StoreComparatorEdits(state_, recordingPath_, edits); });
}

int OpenComparatorWindow(AppState& state, ComparatorOrigin origin) {
  auto form = CreateForm<TVergelijkForm>(state);
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  // The window starts at (1, 1) with the screen width and 52 less than the screen height.
  // ApplyLayout gets the full height and takes the 52 off itself.
  form->SetBounds(1, 1, w, h - 52);
  form->ApplyLayout(w, h, origin);
  ApplyLocalisation(*form, RunningTexts(state, &VergelijkFormTexts, w, h));
  // The caller receives the window's modal result.
  return form->ShowModal();
}

}  // namespace vantrel
