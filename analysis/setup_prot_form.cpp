/*
 * Builds the conclusion-protocol editor window and wires its menu actions, list and buttons to
 * handlers that read and write the protocol file named by the ProtocolFileName setting. Four menu
 * bars, one per language, are built once, and UseMenu shows one of them. FormActivate fills the
 * list and selects its first row, which loads that pathology through ListSpeedButtonClick and
 * LoadPathology. heldEntry_ ties the list to the editor: LoadPathology, AddButtonClick and
 * SaveEdited set it, while LoadButtonClick and DeleteSpeedButtonClick clear it, so a save replaces
 * only the section it names. Changes to the list shown go through SetList.
 */
#include "analysis/setup_prot_form.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/setup_prot_rules.h"
#include "analysis/setup_prot_texts.h"
#include "core/settings.h"
#include "core/window_texts.h"
#include "platform/apply_localisation.h"
#include "platform/atomic_write.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/screen.h"

namespace vantrel {

namespace {

// The bound rows: two blocks, the first of five quantities, the second of four.
const char* const kRowCaptions[kBoundQuantities] = {"Freq", "Axis P", "AxisQRS", "Axis T", "PP",
                                                    "PQ",   "QRS",    "QT",      "QTc"};
// Quantities 0..4 (Freq .. PP) form the first block and 5..8 (PQ .. QTc) the second; each block
// gets its own ">" / "<" header row.
constexpr int kFirstBlockRows = 5;

const char* const kProtocolFilter = "EcgPrt*.*|EcgPrt*.*";

// Pixel columns of the window: the list from x 8 and 256 wide, the editor from x 272, the bounds
// column from x 780; each bound row is 28 px high.
constexpr int kListLeft = 8;
constexpr int kListWidth = 256;
constexpr int kEditorLeft = 272;
constexpr int kBoundsLeft = 780;
constexpr int kRowHeight = 28;

// These helpers fix the heights (labels 20, edits 24, buttons 100 × 28), so callers give only the
// position and, for labels and edits, the width.
QLabel* MakeLabel(const QString& name, const QString& text, QWidget* parent, int x, int y, int w) {
  return PlaceLabel(name, text, parent, QRect(x, y, w, 20));
}

QLineEdit* MakeEdit(const QString& name, QWidget* parent, int x, int y, int w) {
  return PlaceEdit(name, parent, QRect(x, y, w, 24));
}

QPushButton* MakeButton(const QString& name, const QString& text, QWidget* parent, int x, int y) {
  return PlaceButton(name, text, parent, QRect(x, y, 100, 28));
}

// Where the open and save dialogs start: the Windows directory (C:\WINNT on
// a system that has one).
QString ProtocolFolder() {
  // An empty mapping, or a mapped directory that does not exist, falls back to WindowsDirectory().
  const QString winnt = MapWindowsPath(QStringLiteral("C:\\WINNT"));
  return !winnt.isEmpty() && DirectoryExists(winnt) ? winnt : WindowsDirectory();
}

// Load and Save as both use these options, so both dialogs start in the same folder with the same
// filter and "ini" as the default extension.
FileDialogOptions ProtocolFileDialog() {
  FileDialogOptions options;
  options.filter = QString::fromLatin1(kProtocolFilter);
  options.initialDir = ProtocolFolder();
  options.defaultExt = QStringLiteral("ini");
  return options;
}

bool Confirmed(const QString& question) {
  // Only a Yes answer counts; any other dialog result returns false.
  return Dialogs().MessageDlg(question, MsgKind::Confirmation, mbYesNo) == mrYes;
}

}  // namespace

TSetupProtForm::TSetupProtForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TSetupProtForm"));
  // BuildMenus must come first: it creates the QVBoxLayout that BuildControls reaches through
  // layout() to add its client panel.
  BuildMenus();
  BuildControls();
}

void TSetupProtForm::BuildMenus() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // One bar per language 1..4, its texts from SetupProtMenu(i + 1). Object names carry the suffix
  // 1..4 (Load1 .. Load4), and all four bars are connected to the same handlers and stay hidden
  // until UseMenu shows one.
  for (int i = 0; i < 4; ++i) {
    const SetupProtMenuTexts& t = SetupProtMenu(i + 1);
    const QString n = QString::number(i + 1);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu") + n);
    QMenu* file = bar->addMenu(QString::fromUtf8(t.file));
    file->menuAction()->setObjectName(QStringLiteral("File") + n);
    QAction* load = file->addAction(QString::fromUtf8(t.load));
    load->setObjectName(QStringLiteral("Load") + n);
    QAction* saveAs = file->addAction(QString::fromUtf8(t.saveAs));
    saveAs->setObjectName(QStringLiteral("Saveas") + n);
    QAction* save = file->addAction(QString::fromUtf8(t.save));
    save->setObjectName(QStringLiteral("Save") + n);
    QAction* quit = file->addAction(QString::fromUtf8(t.quit));
    quit->setObjectName(QStringLiteral("Quit") + n);
    // Ctrl+F4 is given only where the language's texts set quitHasShortcut; in kMenus that
    // excludes the German bar.
    if (t.quitHasShortcut) quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    QMenu* pathology = bar->addMenu(QString::fromUtf8(t.pathology));
    pathology->menuAction()->setObjectName(QStringLiteral("Pathology") + n);
    QAction* add = pathology->addAction(QString::fromUtf8(t.add));
    add->setObjectName(QStringLiteral("Add") + n);
    QAction* remove = pathology->addAction(QString::fromUtf8(t.remove));
    remove->setObjectName(QStringLiteral("Delete") + n);

    Connect(load, &QAction::triggered, this, &TSetupProtForm::LoadButtonClick);
    Connect(saveAs, &QAction::triggered, this, &TSetupProtForm::SaveButtonClick);
    Connect(save, &QAction::triggered, this, &TSetupProtForm::SaveSpeedButtonClick);
    Connect(quit, &QAction::triggered, this, &TSetupProtForm::OkBitBtnClick);
    Connect(add, &QAction::triggered, this, &TSetupProtForm::AddButtonClick);
    Connect(remove, &QAction::triggered, this, &TSetupProtForm::DeleteSpeedButtonClick);
    bar->hide();
    MainMenus[i] = bar;
  }
  // Menu 1 is in place from construction, before FormActivate or OpenSetupProtForm selects the one
  // for Taal.
  UseMenu(1);
}

void TSetupProtForm::UseMenu(int taal) {
  // For example, taal 3 gives index 2 (MainMenu3), and taal 0 or 7 gives index 0.
  const int chosen = taal >= 1 && taal <= 4 ? taal - 1 : 0;
  for (int i = 0; i < 4; ++i) {
    MainMenus[i]->setVisible(i == chosen);
    // Only the menu in use answers its shortcut.
    for (QAction* action : MainMenus[i]->findChildren<QAction*>()) action->setEnabled(i == chosen);
  }
  // The cast relies on the layout being the QVBoxLayout that BuildMenus installed; setMenuBar puts
  // the chosen bar above the client panel.
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MainMenus[chosen]);
}

void TSetupProtForm::BuildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("Panel1"));
  layout()->addWidget(client);

  ListBox1 = new ListBox(client);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setGeometry(kListLeft, 8, kListWidth, 684);

  Label1 = MakeLabel(QStringLiteral("Label1"), QStringLiteral("File"), client, kEditorLeft, 10, 90);
  // nameWidth = 780 − 112 − 272 = 396 px for the name edit; Label13, which shows the file name,
  // gets 396 + 120 = 516 px.
  const int nameWidth = kBoundsLeft - 112 - kEditorLeft;
  Label13 = MakeLabel(QStringLiteral("Label13"), QString(), client, kEditorLeft + 100, 10, nameWidth + 120);
  Label2 = MakeLabel(QStringLiteral("Label2"), QStringLiteral("Pathology"), client, kEditorLeft, 42, 90);
  Edit19 = MakeEdit(QStringLiteral("Edit19"), client, kEditorLeft + 100, 38, nameWidth);
  Label12 = MakeLabel(QStringLiteral("Label12"), QStringLiteral("Formula"), client, kEditorLeft, 74, 200);
  Memo1 = new QPlainTextEdit(client);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The width is 780 − 12 − 272 = 496, so the formula memo ends 12 px before the bounds column.
  Memo1->setGeometry(kEditorLeft, 94, kBoundsLeft - 12 - kEditorLeft, 290);

  Label3 = MakeLabel(QStringLiteral("Label3"), QStringLiteral("Property"), client, kBoundsLeft, 74, 200);
  // The lower-bound edits sit at x 850 and the upper-bound edits at x 926.
  const int lowerLeft = kBoundsLeft + 70;
  const int upperLeft = lowerLeft + 76;
  // Traced: block 1 has its header at y 98 and rows at 120, 148, 176, 204 and 232. y then becomes
  // 260 + 8 = 268 for block 2's header, and its rows are at 290, 318, 346 and 374.
  int y = 98;
  for (int block = 0; block < 2; ++block) {
    const QString b = QString::number(block + 1);
    MakeLabel(QStringLiteral("LowerLabel") + b, QStringLiteral("  >  "), client, lowerLeft, y, 70);
    MakeLabel(QStringLiteral("UpperLabel") + b, QStringLiteral("   <   "), client, upperLeft, y, 70);
    y += 22;
    const int first = block == 0 ? 0 : kFirstBlockRows;
    const int last = block == 0 ? kFirstBlockRows : kBoundQuantities;
    for (int q = first; q < last; ++q, y += kRowHeight) {
      MakeLabel(QStringLiteral("RowLabel%1").arg(q + 1), QString::fromLatin1(kRowCaptions[q]), client, kBoundsLeft,
                y + 2, 68);
      // BoundEdits is indexed by bound key k, not by screen order; the object name Edit(k + 1)
      // follows the key, and the column is picked by comparing k with the lower index.
      for (const int k : {LowerBoundIndex(q), UpperBoundIndex(q)}) {
        const int x = k == LowerBoundIndex(q) ? lowerLeft : upperLeft;
        QLineEdit* edit = MakeEdit(QStringLiteral("Edit%1").arg(k + 1), client, x, y, 70);
        edit->setAlignment(Qt::AlignRight);
        // Only the three axis rows get the −360..360 hint, and only rows from kBoundPDuration on
        // get the millisecond hint; the rows in between get neither.
        if (q >= kBoundPAxis && q <= kBoundTAxis) edit->setToolTip(QStringLiteral("-360 -  360"));
        if (q >= kBoundPDuration) edit->setToolTip(QStringLiteral("millisec"));
        BoundEdits[k] = edit;
      }
    }
    y += 8;
  }

  ExecuteButton = MakeButton(QStringLiteral("ExecuteButton"), QStringLiteral("Execute"), client, kEditorLeft, 394);
  ClearButton = MakeButton(QStringLiteral("ClearButton"), QStringLiteral("&Clear"), client, kEditorLeft + 106, 394);
  Memo2 = new QPlainTextEdit(client);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo2->setToolTip(QStringLiteral("Formula evaluation"));
  Memo2->setReadOnly(true);
  // Memo2 is 780 + 220 − 272 = 728 px wide and spans the width of both the editor and the bounds
  // column.
  Memo2->setGeometry(kEditorLeft, 430, kBoundsLeft + 220 - kEditorLeft, 262);

  // ListBox1 reports through its OnClick callback, not a Qt signal.
  ListBox1->OnClick = [this] { ListSpeedButtonClick(); };
  Connect(ExecuteButton, &QPushButton::clicked, this, &TSetupProtForm::ExecuteButtonClick);
  Connect(ClearButton, &QPushButton::clicked, this, &TSetupProtForm::ClearButtonClick);
}

// --- the editor's content ------------------------------------------------------------

QStringList TSetupProtForm::FormulaLines() const {
  const QString text = Memo1->toPlainText();
  if (text.isEmpty()) return {};
  // For example, "a\nb\n" splits into ["a", "b", ""] and loses the trailing "", and "\n" alone
  // gives one empty line; empty text has returned no lines above.
  QStringList lines = text.split(QLatin1Char('\n'));
  // A line break at the very end starts no line of its own.
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

ConclusionPathology TSetupProtForm::EditedPathology() const {
  ConclusionPathology p;
  p.name = Edit19->text();
  p.formulaLines = FormulaLines();
  // Bounds stay as typed text; ResolveBounds converts them later and throws on a cell that is no
  // integer.
  for (int k = 0; k < kBoundKeys; ++k) p.bounds[k] = BoundEdits[k]->text();
  return p;
}

void TSetupProtForm::SetList(const QStringList& names, int selected) { ListBox1->SetItems(names, selected); }

ConclusionProtocol TSetupProtForm::FillList() {
  // The list is rebuilt from the file on disk on each call, not from anything the form keeps.
  ConclusionProtocol protocol = ReadConclusionProtocol(state_.settings.ProtocolFileName);
  SetList(SortedPathologyNames(protocol), -1);
  return protocol;
}

void TSetupProtForm::LoadPathology(const QString& name) {
  // Everything, heldEntry_ included, is cleared before the limit check, so a pathology that
  // CheckPathologyLimits refuses leaves the editor empty and holding no entry.
  Memo2->clear();
  ClearFormulaAndBounds();
  Edit19->clear();
  heldEntry_.clear();
  // The file is read again, so unsaved edits of the previously shown pathology are dropped.
  const ConclusionProtocol protocol = ReadConclusionProtocol(state_.settings.ProtocolFileName);
  const ConclusionPathology* p = protocol.Find(name);
  // One the editor could not show is refused with its message and left as
  // it is in the file; it can still be deleted.
  if (p != nullptr) CheckPathologyLimits(*p);
  Edit19->setText(name);
  heldEntry_ = name;
  if (p == nullptr) return;  // added, not saved yet
  Memo1->setPlainText(p->formulaLines.join(QLatin1Char('\n')));
  // The bounds come back by key, into the same BoundEdits slots that EditedPathology reads.
  for (int k = 0; k < kBoundKeys; ++k) BoundEdits[k]->setText(p->bounds[k]);
}

void TSetupProtForm::ClearFormulaAndBounds() {
  Memo1->clear();
  for (QLineEdit* edit : BoundEdits) edit->clear();
}

void TSetupProtForm::SaveEdited(const QString& toFile) {
  const ConclusionPathology p = EditedPathology();
  // After a delete the editor holds nothing: a save stores only what the
  // user names anew, and never brings the deleted pathology back.
  if (heldEntry_.isEmpty() && p.name.trimmed().isEmpty()) return;
  // An empty toFile saves in place; otherwise the file in use is copied to toFile with this
  // pathology saved into it.
  if (toFile.isEmpty()) {
    WriteConclusionPathology(state_.settings.ProtocolFileName, p, heldEntry_);
  } else {
    SaveConclusionPathologyAs(state_.settings.ProtocolFileName, toFile, p, heldEntry_);
  }
  // The list changes only after the write, so if the write throws, the list and heldEntry_ stay as
  // they were. Example: names [Afib, Lvh, Rbbb], held "Lvh", name " Avb " → Lvh is removed, "Avb"
  // is inserted at 1 → [Afib, Avb, Rbbb], held "Avb".
  QStringList names = ListBox1->Items();
  const int index = ListSavedPathology(names, static_cast<int>(names.indexOf(heldEntry_)), p.name.trimmed());
  SetList(names, index);
  // heldEntry_ takes the listed spelling, which after a case-insensitive match is the existing
  // entry's spelling, not the typed one.
  heldEntry_ = names[index];
}

// --- handlers ------------------------------------------------------------------------

void TSetupProtForm::FormActivate() {
  const int taal = state_.settings.Taal;
  // The menu is chosen again on each activation, following Taal as it stands then.
  UseMenu(taal);
  LoadProtocolFileName(state_);
  Label13->setText(state_.settings.ProtocolFileName);
  const ConclusionProtocol protocol = FillList();
  // With an empty list, the problem text (if any) is shown and the window closes without loading
  // anything.
  if (ListBox1->count() == 0) {
    const QString message = ConclusionProtocolProblem(protocol, taal);
    if (!message.isEmpty()) Dialogs().ShowMessage(message);
    Close();
    return;
  }
  ListBox1->SetItemIndex(0);  // loads it
}

void TSetupProtForm::ListSpeedButtonClick() {
  const int row = ListBox1->ItemIndex();
  // A negative row means nothing is selected.
  if (row < 0) return;
  LoadPathology(ListBox1->item(row)->text());
}

void TSetupProtForm::SaveSpeedButtonClick() {
  // Without a pathology held (after another file was loaded) the editor's
  // is saved under its own name; it never replaces another entry.
  SaveEdited();
}

void TSetupProtForm::SaveButtonClick() {
  const ConclusionPathology p = EditedPathology();
  // This is the same guard as in SaveEdited, checked here so that no dialog opens for nothing.
  if (heldEntry_.isEmpty() && p.name.trimmed().isEmpty()) return;  // nothing to save
  // A bound that is no integer is refused before a file is chosen.
  ResolveBounds(p, ProtocolEditorBoundRules());
  const QString picked = Dialogs().SaveFile(ProtocolFileDialog());
  if (picked.isEmpty()) return;
  // Shown and kept as the user knows the file, by its drive.
  const QString chosen = WindowsPathOf(picked);
  // Refused before anything is asked or written, also where the name is a
  // link to one.
  if (IsRecordingOrIndexFile(IniFile(chosen).FileName())) {
    Dialogs().ShowMessage(SetupProtNameRefusedText(state_.settings.Taal, chosen));
    return;
  }
  const QString current = state_.settings.ProtocolFileName;
  // The same file takes the plain Save path instead of copying the file onto itself.
  if (SameProtocolFile(chosen, current)) {
    SaveSpeedButtonClick();
    return;
  }
  // Existence is checked on the path IniFile resolves, and only an existing target asks before
  // being replaced.
  if (FileExists(IniFile(chosen).FileName()) && !Confirmed(SetupProtReplaceQuestion(state_.settings.Taal, chosen))) {
    return;
  }
  // The new file gets every pathology of the one in use, with the editor's
  // saved into it; the setting follows only once it is written.
  SaveEdited(chosen);
  Label13->setText(chosen);
  // The setting and label change only after SaveEdited returns, so a save that throws leaves the
  // file in use as it was.
  StoreProtocolFileName(state_, chosen);
}

void TSetupProtForm::LoadButtonClick() {
  const QString chosen = Dialogs().OpenFile(ProtocolFileDialog());
  // A cancelled dialog keeps the current file, but the list is still re-read and the setting
  // stored again.
  if (!chosen.isEmpty()) state_.settings.ProtocolFileName = WindowsPathOf(chosen);
  Label13->setText(state_.settings.ProtocolFileName);
  // The editor's name, formula and bounds stay, but no entry is held, so a later Save stores them
  // under their own name.
  heldEntry_.clear();
  const ConclusionProtocol protocol = FillList();
  StoreProtocolFileName(state_, state_.settings.ProtocolFileName);
  // A damage report is shown after the list is filled with whatever could be read.
  if (!protocol.damage.isEmpty()) Dialogs().ShowMessage(protocol.damage);
}

void TSetupProtForm::AddButtonClick() {
  const QString name = Edit19->text();
  const int taal = state_.settings.Taal;
  if (!Confirmed(SetupProtAddQuestion(taal, name, state_.settings.ProtocolFileName))) return;
  QStringList names = ListBox1->Items();
  // The name is only listed here; the file gets it when the user saves.
  InsertPathologyName(names, name);
  SetList(names, static_cast<int>(names.indexOf(name)));
  heldEntry_ = name;
  // Clear asks first; if the user declines, the new name keeps the previous formula and bounds.
  ClearButtonClick();
}

void TSetupProtForm::DeleteSpeedButtonClick() {
  const int row = ListBox1->ItemIndex();
  if (row < 0) return;  // nothing selected: nothing to delete
  const QString name = ListBox1->item(row)->text();
  const int taal = state_.settings.Taal;
  if (!Confirmed(SetupProtDeleteQuestion(taal, name, state_.settings.ProtocolFileName))) return;
  // The section leaves the file as soon as the delete is confirmed, before the editor is touched.
  IniFile(state_.settings.ProtocolFileName).EraseSection(name);
  QStringList names = ListBox1->Items();
  names.removeAt(row);
  SetList(names, -1);
  if (name == heldEntry_) {
    // The editor no longer holds a pathology of the file; a save now
    // stores only a name typed anew.
    heldEntry_.clear();
    Edit19->clear();
  }
  // Clear asks again, so a No leaves the deleted pathology's formula and bounds in view.
  ClearButtonClick();
}

void TSetupProtForm::OkBitBtnClick() { Close(); }

void TSetupProtForm::ExecuteButtonClick() {
  // The trial's steps are appended one by one; if it throws, the steps shown so far stay in Memo2.
  Memo2->clear();
  RunPathologyTrial(state_, EditedPathology(), [this](const QString& step) { Memo2->appendPlainText(step); });
}

void TSetupProtForm::ClearButtonClick() {
  if (!Confirmed(SetupProtClearQuestion(state_.settings.Taal))) return;
  // Only the formula and bounds are cleared; the name and heldEntry_ are kept.
  ClearFormulaAndBounds();
}

void OpenSetupProtForm(AppState& state, SetupProtOrigin origin) {
  auto form = CreateForm<TSetupProtForm>(state);
  form->UseMenu(state.settings.Taal);
  ApplyLocalisation(*form, RunningTexts(state, &SetupProtFormTexts, ScreenWidth(), ScreenHeight()));
  // This runs after ApplyLocalisation so that the localiser's caption does not overwrite it; Taal
  // 3 is the English table in kMenus.
  if (origin == SetupProtOrigin::ProtocolWindow && state.settings.Taal == 3) {
    form->Label12->setText(QStringLiteral("FORMULA"));
  }
  form->ShowModal();
}

}  // namespace vantrel
