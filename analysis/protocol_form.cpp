/*
 * The protocol window. It shows the loaded recording's measured values, patient fields and a
 * conclusion memo, beside a tab set whose list offers conclusion proposals, hints, personal
 * statements or comparator results. FormActivate is the central refresh: it rereads the conclusion
 * protocol, selects the stored tab, prepares reference points, measures, fills the fields, and
 * fills the list that belongs to the current tab; the setup commands rerun it through Reactivate
 * once their windows close. Confirm gathers the widgets into a ProtocolReport through Report() and
 * hands it to ConfirmProtocol, and the window remembers a typed conclusion and a snapshot of the
 * record as read, both per record index. OpenProtocolWindow shows the window modally, optionally
 * confirming itself on the first timer tick, and ShowMultiViewProtocolWindow places it in the
 * side-by-side view.
 */
#include "analysis/protocol_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "analysis/comparator.h"
#include "analysis/conclusion_selection.h"
#include "analysis/hint_rules.h"
#include "analysis/protocol_window_rules.h"
#include "analysis/setup_grid_form.h"
#include "analysis/setup_prot_form.h"
#include "analysis/show_val_form.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/record_update.h"
#include "core/settings.h"
#include "analysis/protocol_texts.h"
#include "analysis/vergelijk_form.h"
#include "core/window_texts.h"
#include "core/window_registry.h"
#include "platform/apply_localisation.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "platform/timer.h"
#include "core/program_profile.h"

namespace vantrel {

namespace {

// The window's menu per language: top item, hint grid, protocol editor, value table.
struct MenuTexts {
  const char* setup;
  const char* hints;
  const char* conclusion;
  const char* values;
};
// Indexed by Taal minus 1, through UseMenu; each entry's texts name one menu bar's items.
constexpr MenuTexts kMenuTexts[4] = {
    {"&Setup protocol", "Hints protocol", "Conclusie protocol", "&Waarden"},
    {"&Konfiguration protokoll ", "Hinweis", "Beschluss", "&Nummers"},
    {"Setup protocol", "Hints", "Conclusion", "Values"},
    {"&Configuration protocole", "Suggestions", "Conclusions", "&Valeurs"},
};

// Captions of Label1..Label8 and the normal ranges shown as hints of Edit5
// and Edit6; QT's (Edit7) and the QTc's limit (Edit8) are the program's own.
const char* const kValueCaptions[8] = {"Fr", "AS P", "QRS", "T", "PQ", "QRS", "QT", "QTC"};
// Only Edit5 and Edit6 get fixed range hints here; the QT hint comes from the profile in
// BuildControls and the QTc hint from the profile's limit in the constructor.
const char* const kValueHints[8] = {nullptr, nullptr, nullptr, nullptr, "120-200", "80-115", nullptr, nullptr};

// Field i sits at x = 8 + 90·i, so the eighth field (i = 7) starts at 638.
constexpr int kFieldLeft = 8;
constexpr int kFieldStep = 90;

// Every label is 18 pixels high; the width defaults to one field step, 90.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent, int x, int y, int w = 90) {
  return PlaceLabel(name, text, parent, QRect(x, y, w, 18));
}

QLineEdit* MakeEdit(const QString& name, QWidget* parent, int x, int y, int w) {
  return PlaceEdit(name, parent, QRect(x, y, w, 24));
}

QPushButton* MakeButton(const QString& name, const QString& text, QWidget* parent, int x, int y) {
  return PlaceButton(name, text, parent, QRect(x, y, 100, 28));
}

// ControlRect describes a geometry as left, top, width and height.
void SetRect(QWidget* w, const ControlRect& r) { w->setGeometry(r.left, r.top, r.width, r.height); }

// Both Base and Window are set, so edit-like widgets and plain ones such as the tab set take the
// canvas colour.
void SetBaseColour(QWidget* w, int colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, ToQColor(colour));
  p.setColor(QPalette::Window, ToQColor(colour));
  w->setPalette(p);
}

// Report() reads this back to decide a field's flag, so the red that ShowValues sets is the only
// record of which values were flagged.
int TextColour(const QWidget* w) { return FromQColor(w->palette().color(QPalette::Text)); }

void SetTextColour(QWidget* w, int colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Text, ToQColor(colour));
  w->setPalette(p);
}

}  // namespace

TProtocolForm::TProtocolForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TProtocolForm"));
  // The menus come first because BuildMenus creates the vertical layout that BuildControls adds
  // its panel to through layout().
  BuildMenus();
  BuildControls();
  // The QTc hint shows the profile's upper limit after "<", so a limit of 450 reads "<450".
  ValueEdits[kFieldQtc]->setToolTip(QStringLiteral("<%1").arg(state_.Profile().protocolWindow.qtcUpperMs));
}

// The timer's callback captures this; it is cleared so no tick can reach the form while it is
// being torn down.
TProtocolForm::~TProtocolForm() { Timer1->OnTimer = nullptr; }

void TProtocolForm::BuildMenus() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Four menu bars are built, one per language, all hidden; UseMenu shows at most one. Object
  // names carry the suffix 1 to 4.
  for (int i = 0; i < 4; ++i) {
    const QString n = QString::number(i + 1);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu") + n);
    QMenu* setup = bar->addMenu(QString::fromUtf8(kMenuTexts[i].setup));
    setup->menuAction()->setObjectName(QStringLiteral("Setupprotocol") + n);
    QAction* hints = setup->addAction(QString::fromUtf8(kMenuTexts[i].hints));
    hints->setObjectName(QStringLiteral("Hints") + n);
    QAction* conclusion = setup->addAction(QString::fromUtf8(kMenuTexts[i].conclusion));
    conclusion->setObjectName(QStringLiteral("Setup") + n);
    QAction* values = bar->addAction(QString::fromUtf8(kMenuTexts[i].values));
    values->setObjectName(QStringLiteral("Value") + n);
    Connect(hints, &QAction::triggered, this, &TProtocolForm::Hints1Click);
    Connect(conclusion, &QAction::triggered, this, &TProtocolForm::Setup1Click);
    Connect(values, &QAction::triggered, this, &TProtocolForm::Value1Click);
    bar->hide();
    MainMenus[i] = bar;
  }
  // The first language's menu stands until the opening function calls UseMenu with the setting's
  // Taal.
  UseMenu(1);
}

void TProtocolForm::UseMenu(int taal) {
  // A program whose window has no menu shows none of the four.
  const bool hasMenu = state_.Profile().protocolWindow.hasMenuAndComparator;
  // Any Taal outside 1..4 falls back to the first menu: 0 or 7 both give index 0.
  const int chosen = taal >= 1 && taal <= 4 ? taal - 1 : 0;
  for (int i = 0; i < 4; ++i) MainMenus[i]->setVisible(hasMenu && i == chosen);
  // Passing nullptr detaches the menu bar, so a profile without menu shows no bar at all.
  static_cast<QVBoxLayout*>(layout())->setMenuBar(hasMenu ? MainMenus[chosen] : nullptr);
}

void TProtocolForm::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Panel1"));
  layout()->addWidget(client);

  for (int i = 0; i < 8; ++i) {
    const int x = kFieldLeft + i * kFieldStep;
    const QString n = QString::number(i + 1);
    ValueLabels[i] = MakeLabel(QStringLiteral("Label") + n, QString::fromLatin1(kValueCaptions[i]), client, x, 8);
    ValueEdits[i] = MakeEdit(QStringLiteral("Edit") + n, client, x, 28, 80);
    ValueEdits[i]->setAlignment(Qt::AlignRight);
    if (kValueHints[i]) ValueEdits[i]->setToolTip(QString::fromLatin1(kValueHints[i]));
  }
  ValueEdits[kFieldQt]->setToolTip(QString::fromLatin1(state_.Profile().protocolQtHint));

  Label10 = MakeLabel(QStringLiteral("Label10"), QStringLiteral("NAME"), client, 8, 62);
  Edit11 = MakeEdit(QStringLiteral("Edit11"), client, 8, 80, 200);
  Edit113 = MakeEdit(QStringLiteral("Edit113"), client, 214, 80, 150);
  Label12 = MakeLabel(QStringLiteral("Label12"), QStringLiteral("BIRTHDATE"), client, 370, 62, 100);
  Edit15 = MakeEdit(QStringLiteral("Edit15"), client, 370, 80, 100);
  Edit17 = MakeEdit(QStringLiteral("Edit17"), client, 476, 80, 130);
  Label14 = MakeLabel(QStringLiteral("Label14"), QStringLiteral("Dokter"), client, 612, 62);
  Edit13 = MakeEdit(QStringLiteral("Edit13"), client, 612, 80, 180);

  Label9 = MakeLabel(QStringLiteral("Label9"), QStringLiteral("Personal conclusion"), client, kMemo1Design.left,
                     kMemo1Design.top - 20, 200);
  Memo1 = new QPlainTextEdit(client);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  SetRect(Memo1, kMemo1Design);

  // One column of buttons beside the widened memo, so an 800-pixel screen
  // still shows them all.
  const int buttonsLeft = kMemo1Design.left + 2 * kMemo1Design.width + 8;
  // Buttons are stacked 30 pixels apart, starting at the memo's top.
  auto buttonTop = [](int row) { return kMemo1Design.top + 30 * row; };
  ArrowBitBtn = MakeButton(QStringLiteral("ArrowBitBtn"), QStringLiteral("\u2191"), client, buttonsLeft, buttonTop(0));
  OKBitBtn = MakeButton(QStringLiteral("OKBitBtn"), QStringLiteral("&Ok"), client, buttonsLeft, buttonTop(1));
  OKBitBtn->setToolTip(QStringLiteral("Quit"));
  CancelBitBtn =
      MakeButton(QStringLiteral("CancelBitBtn"), QStringLiteral("&Cancel"), client, buttonsLeft, buttonTop(2));
  HelpBitBtn = MakeButton(QStringLiteral("HelpBitBtn"), QStringLiteral("Help"), client, buttonsLeft, buttonTop(3));
  // Comp stands to the right of the arrow button and stays hidden unless the side-by-side layout
  // shows it for a profile with a comparator.
  Comp = MakeButton(QStringLiteral("Comp"), QStringLiteral("Co&mp"), client, buttonsLeft + 106, buttonTop(0));
  Comp->hide();
  // Never shown; its click writes the reduced Protocol.txt without touching the recording.
  InvisibleButton = MakeButton(QStringLiteral("InvisibleButton"), QString(), client, 0, 0);
  InvisibleButton->hide();

  TabSet1 = new TabSet(client);
  TabSet1->setObjectName(QStringLiteral("TabSet1"));
  // Tabs 0 to 2 are fixed; CompClick appends comparator result tabs after them, from index 3
  // onward.
  TabSet1->SetTabs({QStringLiteral("CONC"), QStringLiteral("HINT"), QStringLiteral("PERS")});
  TabSet1->setAutoFillBackground(true);
  ListBox1 = new ListBox(client);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox2 = new QListWidget(client);
  ListBox2->setObjectName(QStringLiteral("ListBox2"));
  ListBox3 = new QListWidget(client);
  ListBox3->setObjectName(QStringLiteral("ListBox3"));
  // Holds the conclusion protocol's pathology names, refilled on each activation, and is never
  // shown.
  ListBox3->hide();
  // Positions for a 1024×768 screen as a start; both opening functions replace them with the
  // layout for the real screen.
  const ProtocolWindowLayout design = ProtocolWindowLayoutFor(1024, 768);
  SetRect(TabSet1, design.tabSet1);
  SetRect(ListBox1, design.listBox1);
  SetRect(ListBox2, design.listBox2);

  Timer1 = new Timer(this);
  // Disabled until SetAutomatic enables it, so a manual window never confirms itself.
  Timer1->SetInterval(kTimerInterval);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this] { Timer1Timer(); };

  TabSet1->OnChange = [this](int newTab, bool& allow) { TabSet1Change(newTab, allow); };
  TabSet1->OnClick = [this] { TabSet1Click(); };
  Connect(ArrowBitBtn, &QPushButton::clicked, this, &TProtocolForm::ArrowBitBtnClick);
  Connect(OKBitBtn, &QPushButton::clicked, this, &TProtocolForm::OKBitBtnClick);
  Connect(CancelBitBtn, &QPushButton::clicked, this, &TProtocolForm::CancelBitBtnClick);
  Connect(HelpBitBtn, &QPushButton::clicked, this, &TProtocolForm::HelpBitBtnClick);
  Connect(InvisibleButton, &QPushButton::clicked, this, &TProtocolForm::InvisibleButtonClick);
  Connect(Comp, &QPushButton::clicked, this, &TProtocolForm::CompClick);
  ListBox1->OnClick = [this] { ListBox1Click(); };
}

// Only the tab set, the two lists and the memo move; the value and patient fields keep their built
// positions.
void TProtocolForm::ApplyLayout(const ProtocolWindowLayout& layout) {
  SetRect(TabSet1, layout.tabSet1);
  SetRect(ListBox1, layout.listBox1);
  SetRect(ListBox2, layout.listBox2);
  SetRect(Memo1, layout.memo1);
}

void TProtocolForm::ApplyMultiViewLayout(const MultiViewProtocolLayout& layout) {
  for (int i = 0; i < 8; ++i) {
    SetRect(ValueLabels[i], layout.valueLabels[i]);
    SetRect(ValueEdits[i], layout.valueEdits[i]);
  }
  SetRect(Edit11, layout.edit11);
  SetRect(Edit113, layout.edit113);
  SetRect(Edit15, layout.edit15);
  SetRect(Edit17, layout.edit17);
  // The patient fields carry their names as hints; their captions would
  // not fit the narrow window.
  Label10->hide();
  Label12->hide();
  SetRect(TabSet1, layout.tabSet1);
  SetRect(ListBox1, layout.listBox1);
  ListBox2->hide();
  SetRect(ArrowBitBtn, layout.arrowBitBtn);
  SetRect(Label9, layout.label9);
  SetRect(Memo1, layout.memo1);
  SetRect(Label14, layout.label14);
  SetRect(Edit13, layout.edit13);
  QPushButton* buttons[] = {OKBitBtn, CancelBitBtn, HelpBitBtn, Comp};
  for (int i = 0; i < 4; ++i) SetRect(buttons[i], layout.buttons[i]);
  // Comp's visibility is set here only; OpenProtocolWindow hides it in the modal window.
  Comp->setVisible(state_.Profile().protocolWindow.hasMenuAndComparator);
  Label14->setVisible(layout.doctorShown);
  Edit13->setVisible(layout.doctorShown);
}

void TProtocolForm::SetAutomatic(bool automatic) { Timer1->SetEnabled(automatic); }

// --- activation ----------------------------------------------------------------------

void TProtocolForm::FormActivate() {
  const int taal = state_.settings.Taal;
  protocol_ = ReadConclusionProtocol(state_.settings.ProtocolFileName);
  ListBox3->clear();
  for (const ConclusionPathology& pathology : protocol_.pathologies) ListBox3->addItem(pathology.name);
  LoadProtocolThresholds(state_);

  // Selecting another tab runs the tab handler, which measures once more
  // through this activation before this run goes on; that inner run keeps
  // the tab as it is, so the nesting never goes deeper.
  if (!selectingStoredTab_) {
    selectingStoredTab_ = true;
    const auto done = qScopeGuard([this] { selectingStoredTab_ = false; });
    TabSet1->SetTabIndex(StoredProtocolTab());
  }

  // A record whose points were never set is measured on points found now,
  // never on the unset ones (which would read QRS 0 and QT 0).
  PrepareProtocolPoints(state_, services_.detectReferencePoints);
  // The colour is applied on each activation, so a changed EcgCanvas setting shows on the next
  // one.
  ApplyCanvasColour();
  ListBox1->clear();
  ListBox2->clear();
  // The previous highlight list is dropped before any hints are found again, so the viewer never
  // highlights hints of an earlier measurement.
  ClearHighlightList(state_);
  Label9->setText(StringText(StringId(16, taal)));
  Label10->setText(StringText(StringId(149, taal)));
  Label12->setText(StringText(StringId(113, taal)));
  ShowPatient();

  // Measured only after PrepareProtocolPoints, so the values rest on points found or stored, never
  // on unset ones.
  values_ = MeasureProtocol(state_);
  ShowValues();

  // Only the current tab's list is filled here; the personal tab is filled by TabSet1Click.
  if (TabSet1->TabIndex() == kTabHints) FillHints();
  if (TabSet1->TabIndex() == kTabConclusions) SelectConclusions();
  OKBitBtn->setFocus();
}

void TProtocolForm::ApplyCanvasColour() {
  const int colour = state_.settings.EcgCanvas;
  for (QWidget* w : {static_cast<QWidget*>(ListBox1), static_cast<QWidget*>(Memo1),
                     static_cast<QWidget*>(Edit13), static_cast<QWidget*>(TabSet1)}) {
    SetBaseColour(w, colour);
  }
  for (QLineEdit* edit : ValueEdits) SetBaseColour(edit, colour);
}

void TProtocolForm::ShowPatient() {
  const EcgHeaderData& h = state_.EcgHeader;
  Edit13->setText(FixedFieldToTrimmedString(h.HeaderLines[10]));
  Edit11->setText(FixedFieldToTrimmedString(h.PatientName));
  Edit113->setText(FixedFieldToTrimmedString(h.PatientFirstName));
  Edit15->setText(FixedFieldToTrimmedString(h.PatientBirthDate));
  Edit17->setText(FixedFieldToTrimmedString(h.PatientNumber));
  ShowConclusion();
}

void TProtocolForm::ShowConclusion() {
  const int record = state_.RecordIndex;
  // conclusionRecord_ is empty on the first activation, so nothing is stashed then.
  if (conclusionRecord_ != record) {
    // Text that differs from what was filled from the record counts as typed and is stashed under
    // its record. For example, typing in record 3 and then loading record 5 keeps record 3's text
    // for its return.
    if (conclusionRecord_ && Memo1->toPlainText() != filledConclusion_) {
      typedConclusions_.insert(*conclusionRecord_, Memo1->toPlainText());
    }
    conclusionRecord_ = record;
    // take() removes the stash, so the memo becomes the only place a returned text lives until the
    // record changes again.
    Memo1->setPlainText(typedConclusions_.take(record));
    filledConclusion_.clear();
  }
  // Filled from the record only while empty: what the user wrote there
  // survives every later activation on the record. The date line only
  // stands in for an empty conclusion.
  if (!Memo1->toPlainText().isEmpty()) return;
  const EcgHeaderData& h = state_.EcgHeader;
  QStringList lines;
  for (int i = 0; i < 9; ++i) {
    const QString line = FixedFieldToTrimmedString(h.HeaderLines[i]);
    if (!line.isEmpty()) lines << line;
  }
  const QString date = FixedFieldToTrimmedString(h.HeaderLines[9]);
  if (lines.isEmpty() && !date.isEmpty()) lines << date;
  for (const QString& line : lines) Memo1->appendPlainText(line);
  filledConclusion_ = Memo1->toPlainText();
  // The record is snapshotted only when the memo is filled from it, that is, when the window's
  // entries were taken from the record; Report() hands this snapshot to the confirmation as
  // readAs.
  readAs_.insert(record, KeepRecordReadAs(state_));
}

void TProtocolForm::ShowValues() {
  // Flags come from the measured values against the profile's QTc limit.
  const ProtocolFieldTexts texts = ProtocolFieldTextsOf(values_, state_.Profile().protocolWindow.qtcUpperMs);
  for (int i = 0; i < kProtocolFieldCount; ++i) {
    // This red is what Report() reads back as the flag.
    SetTextColour(ValueEdits[i], texts[i].flagged ? clRed : clBlack);
    ValueEdits[i]->setText(texts[i].text);
  }
  // Without a P wave, the P axis and PQ fields and their captions are hidden, matching the report
  // files that leave them out.
  for (int field : {kFieldPAxis, kFieldPq}) {
    ValueLabels[field]->setVisible(values_.pWaveShown);
    ValueEdits[field]->setVisible(values_.pWaveShown);
  }
}

void TProtocolForm::FillHints() {
  const std::vector<Hint> hints = FindHints(state_.LeadMeasurements, state_.HintThresholds,
                                            state_.EcgHeader.RefPoints, HintTextsFor(state_.settings.Taal),
                                            QLocale().decimalPoint());
  // ListBox1 gets each hint's line and ListBox2 its detail, row for row.
  for (const Hint& hint : hints) {
    ListBox1->addItem(hint.line);
    ListBox2->addItem(hint.detail);
  }
  StoreHighlightList(state_, hints);
  // The placeholder line is added after the hints are stored, so it is not part of the highlight
  // list.
  if (hints.empty()) ListBox1->addItem(kNoHintsLine);
}

void TProtocolForm::SelectConclusions() {
  const int taal = state_.settings.Taal;
  // A protocol problem is reported, but the selection still goes on.
  if (const QString problem = ConclusionProtocolProblem(protocol_, taal); !problem.isEmpty()) {
    Dialogs().ShowMessage(problem);
  }
  // Values measured without reference points say nothing of the record:
  // nothing is proposed, "Normal ECG" least of all.
  if (!values_.pointsSet) return;
  std::vector<ConclusionProposal> proposals;
  // A pathology that cannot be judged stops the selection with its error;
  // the proposals before it are listed all the same.
  const auto list = qScopeGuard([&] {
    for (const ConclusionProposal& p : proposals) {
      auto* item = new QListWidgetItem(p.line, ListBox1);
      item->setToolTip(p.formula.value_or(QString()));  // the formula hint
      if (p.formula) ListBox2->addItem(*p.formula);
    }
  });
  ProposeConclusions(protocol_, ConclusionRecordOf(state_, values_),
                     NormalEcgLine(taal, state_.Profile().protocolWindow.normalEcgSuffix), proposals);
}

void TProtocolForm::Reactivate() {
  // Repaint, then run the whole activation again after a setup or table window closed.
  update();
  FormActivate();
}

// --- commands --------------------------------------------------------------------------

void TProtocolForm::ArrowBitBtnClick() {
  if (ListBox1->count() == 0) return;
  // With no row selected the first row is used, so the button always appends something while the
  // list has rows.
  if (ListBox1->currentRow() < 0) ListBox1->setCurrentRow(0);
  // The row text is trimmed before it is appended as a new memo line.
  Memo1->appendPlainText(ListBox1->currentItem()->text().trimmed());
}

void TProtocolForm::HelpBitBtnClick() { OpenCommandWindow(state_, CommandWindow::HelpDocument); }

void TProtocolForm::OKBitBtnClick() {
  // If the confirmation throws, neither the modal result nor Close below runs, and the window
  // stays open.
  if (services_.confirm) services_.confirm(*this);
  // The modal window ends with mrOk; the side-by-side window is shown modelessly and is closed
  // instead.
  if (InModalLoop()) {
    SetModalResult(mrOk);
  } else {
    Close();
  }
}

void TProtocolForm::Timer1Timer() {
  // One tick only: switched off before confirming, so a confirmation that
  // fails is reported once and leaves the window open for the user.
  Timer1->SetEnabled(false);
  OKBitBtnClick();
}

void TProtocolForm::InvisibleButtonClick() { WriteReducedProtocolText(state_, Report()); }

ProtocolReport TProtocolForm::Report() const {
  ProtocolReport r;
  for (int i = 0; i < kProtocolFieldCount; ++i) {
    // The flag is read back from the text colour that ShowValues set: red means flagged.
    r.fields[i] = {ValueEdits[i]->text(), TextColour(ValueEdits[i]) == clRed};
    r.captions[i] = ValueLabels[i]->text();
  }
  r.birthDateCaption = Label12->text();
  r.lastName = Edit11->text();
  r.firstName = Edit113->text();
  r.birthDate = Edit15->text();
  r.number = Edit17->text();
  r.doctor = Edit13->text();
  // Split on line feeds with empty lines kept, so blank memo lines keep their place in the XML
  // LINE numbering; a trailing newline gives an empty last line.
  r.conclusionLines = Memo1->toPlainText().split(QLatin1Char('\n'));
  // Records never filled from their header have no snapshot; the null pointer then makes
  // ConfirmProtocol compare against the recording as this program last read or wrote it.
  r.readAs = readAs_.value(state_.RecordIndex);
  return r;
}

void TProtocolForm::Confirm() {
  ProtocolReport report = Report();
  {
    // Runs even when ConfirmProtocol throws. A failure before the write leaves the report's texts
    // as typed; after a write the fields show the stored forms ("-" or another program's kept
    // texts).
    const auto showStored = qScopeGuard([&] {
      Edit11->setText(report.lastName);
      Edit113->setText(report.firstName);
      Edit15->setText(report.birthDate);
      Edit17->setText(report.number);
    });
    ConfirmProtocol(state_, report);
  }
  const int tab = TabSet1->TabIndex();
  // The tab is stored only after a confirmation that returned, and only for the three fixed tabs,
  // not a comparator result tab.
  if (tab >= 0 && tab <= kTabPersonal) ReportFirstError().Run([tab] { StoreProtocolTab(tab); });
}

void TProtocolForm::CancelBitBtnClick() {
  // Set before anything else, so the cancel holds even if closing the neighbours fails.
  state_.ProtocolCancelled = 1;
  if (InMultiWindowView(Left()) && services_.closeNeighbours) {
    try {
      // Any exception from closing the neighbour windows is swallowed.
      services_.closeNeighbours();
    } catch (...) {
      // The neighbours may be gone already; cancelling goes on.
    }
  }
  Close();
}

void TProtocolForm::Setup1Click() {
  OpenSetupProtForm(state_, SetupProtOrigin::ProtocolWindow);
  Reactivate();
}

void TProtocolForm::Hints1Click() {
  {
    // The window lives in its own block, so it is destroyed before Reactivate refreshes this one.
    auto grid = CreateForm<TSetupGridForm>(state_);
    grid->ShowModal();
  }
  Reactivate();
}

void TProtocolForm::Value1Click() {
  {
    auto table = CreateForm<TShowValForm>(state_);
    // The placement gives the value table a width and height for the current screen, both
    // dereferenced here.
    const WindowPlacement p = ValueTablePlacement(ScreenWidth(), ScreenHeight());
    table->SetBounds(p.left, p.top, *p.width, *p.height);
    const int taal = state_.settings.Taal;
    table->SetCaption(StringText(StringId(250, taal)));
    table->HelpBitBtn->setText(StringText(StringId(73, taal)));
    table->ShowModal();
  }
  Reactivate();
}

void TProtocolForm::ListBox1Click() {
  // Clicks only act on the hints tab of the side-by-side view, where the viewer can highlight the
  // chosen hint.
  if (TabSet1->TabIndex() != kTabHints || !InMultiWindowView(Left())) return;
  const int line = ListBox1->ItemIndex();
  SelectHintLine(state_, line);
  if (services_.repaintViewer) services_.repaintViewer();
}

void TProtocolForm::TabSet1Change(int newTab, bool& /*allowChange*/) {
  // Leaving a comparator tab stores nothing.
  if (TabSet1->TabIndex() < 3) StoreProtocolTab(newTab);
}

void TProtocolForm::TabSet1Click() {
  // Both highlight bounds are set to 100 before the list is refilled for the new tab.
  state_.HighlightFrom = 100;
  state_.HighlightTo = 100;
  ListBox1->clear();
  const int tab = TabSet1->TabIndex();
  if (tab == kTabPersonal) {
    ListBox1->addItems(PersonalStatementLines(state_));
    // The first statement is selected, so the arrow button appends it without a click.
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  } else if (tab < kTabPersonal) {
    // The conclusion and hint tabs are refilled by a full activation.
    FormActivate();
  } else {
    // A comparator result tab: the result file the comparator wrote for it.
    const std::optional<QStringList> lines = ComparatorResultLines(state_.settings, tab);
    if (!lines) {
      Dialogs().ShowMessage(QStringLiteral(".cmp file not found"));
      return;
    }
    ListBox1->addItems(*lines);
    // Row 1, the second line, is selected when there is one.
    if (ListBox1->count() > 1) ListBox1->setCurrentRow(1);
    // The ranked library recording, drawn over the current one in the
    // viewer beside this window.
    const QString library = ComparatorResultRecordingPath(state_.settings, *lines);
    CompareHeaderData header;
    // The library recording is drawn only when the results name one, it loads, and a comparison
    // service is set.
    if (!library.isEmpty() &&
        LoadLibraryRecording(library, state_.settings.Taal, state_.CompareLeadBuffers, header) &&
        services_.showComparison) {
      services_.showComparison();
    }
  }
}

void TProtocolForm::CompClick() {
  if (services_.pointAtRecording) services_.pointAtRecording(state_);
  // In memory only: the comparator runs as it opens and closes itself.
  state_.settings.DirectStartComparator = 1;
  {
    // The guard resets the flag to 0 even when the comparator window throws, so the setting never
    // stays on.
    const auto reset = qScopeGuard([this] { state_.settings.DirectStartComparator = 0; });
    OpenComparatorWindow(state_, ComparatorOrigin::ProtocolWindow);
  }
  // Each run writes the result files anew: one set of tabs, the latest run's.
  QStringList tabs = TabSet1->Tabs().mid(0, kTabPersonal + 1);
  for (int n = 1; n <= 10; ++n) tabs << QString::number(n);
  TabSet1->SetTabs(tabs);
  TabSet1->SetTabIndex(3);
}

int OpenProtocolWindow(AppState& state, ProtocolMode mode, const ProtocolServices& services) {
  auto form = CreateForm<TProtocolForm>(state);
  form->Services() = services;
  // Geometry follows the real screen size, overriding the 1024×768 design positions set at
  // construction.
  const ProtocolWindowLayout layout = ProtocolWindowLayoutFor(ScreenWidth(), ScreenHeight());
  form->SetBounds(layout.window.left, layout.window.top, *layout.window.width, *layout.window.height);
  form->UseMenu(state.settings.Taal);
  form->ApplyLayout(layout);
  ApplyLocalisation(*form, RunningTexts(state, &ProtocolFormTexts, ScreenWidth(), ScreenHeight()));
  form->Comp->hide();
  // In automatic mode the enabled timer confirms on its first tick, once the modal loop runs.
  form->SetAutomatic(mode == ProtocolMode::Automatic);
  // Returns the modal result: mrOk after a confirmation, otherwise whatever closed the window.
  return form->ShowModal();
}

std::shared_ptr<OwnedForm<TProtocolForm>> ShowMultiViewProtocolWindow(AppState& state,
                                                                       const ProtocolServices& services) {
  // The returned handle owns the form, so the window lives as long as the caller keeps a copy of
  // the handle.
  auto handle = std::make_shared<OwnedForm<TProtocolForm>>(CreateForm<TProtocolForm>(state));
  TProtocolForm& form = *handle->Form();
  form.Services() = services;
  form.UseMenu(state.settings.Taal);
  const MultiViewProtocolLayout layout = MultiViewProtocolLayoutFor(ScreenWidth(), ScreenHeight());
  form.SetBounds(layout.window.left, layout.window.top, *layout.window.width, *layout.window.height);
  form.ApplyMultiViewLayout(layout);
  ApplyLocalisation(form, RunningTexts(state, &ProtocolFormTexts, ScreenWidth(), ScreenHeight()));
  // Shown here and brought to the front once the viewer and the rhythm
  // strip stand; a program that shows it once leaves that to the latter.
  if (!state.Profile().multiViewShowsProtocolOnce) form.Show();
  return handle;
}

}  // namespace vantrel
