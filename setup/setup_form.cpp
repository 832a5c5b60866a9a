/*
 * Builds the setup window and moves values between it and the settings. The constructor creates
 * every control, lays it out and hides what the program profile lacks; FormCreate then selects
 * items from the settings and only afterwards attaches the group click handlers; FormActivate
 * localises the full window at each activation. Printer, port, rhythm and recorder-type clicks
 * write state_.settings at once, while OK collects the item indexes into SetupChoices and leaves
 * checking and saving to ConfirmSetup. ShowSetupWindow sizes, localises and shows the window
 * modally.
 */
#include "setup/setup_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/apply_localisation.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "core/language.h"
#include "core/window_texts.h"
#include "setup/advanced_form.h"
#include "setup/find_form.h"
#include "setup/setup_commands.h"
#include "setup/setup_pr_form.h"
#include "setup/setup_texts.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// Item i is COM(i + 1), so ItemOfNumber(Comport) selects it and PortGroupClick maps it back: 20
// COM items, the first eight padded with three spaces, plus LPT1 to LPT3 as items 20 to 22
// (Comport 21 to 23) when the profile lists parallel ports.
QStringList PortItems(bool parallelPorts) {
  QStringList items;
  for (int n = 1; n <= 8; ++n) items << QStringLiteral("COM%1   ").arg(n);
  for (int n = 9; n <= 20; ++n) items << QStringLiteral("COM%1").arg(n);
  if (parallelPorts) items << QStringLiteral("LPT1") << QStringLiteral("LPT2") << QStringLiteral("LPT3");
  return items;
}

constexpr int kTallAutolabelWidth = 170;
constexpr int kTallAutolabelHeight = 57;

// Flat with a pointing-hand cursor, and auto-default off like the side buttons, so OK stays the
// only default button.
QPushButton* FlatButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFlat(true);
  button->setAutoDefault(false);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

TSetupForm::TSetupForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TSetupForm"));
  SetCaption(QStringLiteral("Setup"));
  // The four items follow Taal 1 to 4 in order (item = Taal - 1), which FormCreate, FormActivate
  // and ConfirmSetup all rely on.
  TAALGROUP = new RadioGroup(QStringLiteral("&TAAL-SPRACHE-LANGUAGE-LANGUE"), this);
  TAALGROUP->SetItems({QStringLiteral("NEDERLANDS"), QStringLiteral("DEUTSCH"), QStringLiteral("ENGLISH"),
                       QStringLiteral("FRANCAIS")});
  TAALGROUP->SetColumns(4);
  PortGroup = new RadioGroup(QStringLiteral("PORT"), this);
  const SetupWindowProfile& variant = state.Profile().setup;
  PortGroup->SetItems(PortItems(variant.listsParallelPorts));
  // One column more when the three LPT items are added.
  PortGroup->SetColumns(variant.listsParallelPorts ? 6 : 5);
  // Gets its items in FormCreate, where the first one's text depends on the language.
  FILTERGROUP = new RadioGroup(QStringLiteral("&FILTER"), this);
  FILTERGROUP->SetColumns(3);
  ECGTYPEGROUP = new RadioGroup(QStringLiteral("ECGTYPE !!!"), this);
  // ECGTYPEGROUP and IMAGETYPEGROUP offer the same three recorder generations; both select
  // EcgType, their click handlers keep them on the same item, and OK reads ECGTYPEGROUP only.
  ECGTYPEGROUP->SetItems({QStringLiteral("< 1/1/2000  "), QStringLiteral("> 1/1/2000  <1/7/2004"),
                          QStringLiteral("> 1/7/2004")});
  IMAGETYPEGROUP = new RadioGroup(QStringLiteral("EcgType"), this);
  IMAGETYPEGROUP->SetItems({QStringLiteral("          <1/1/2000      "),
                            QStringLiteral(" >1/1/2000  + < 1/7/2004        "),
                            QStringLiteral("          >1/7/2004       ")});
  IMAGETYPEGROUP->SetColumns(3);
  Autolabel = FlatButton(QStringLiteral("Autodetect"), this);
  Autolabel->setToolTip(QStringLiteral("Click for autodetect comport en ecgtype"));
  AdvancedLabel = FlatButton(QStringLiteral(" ... "), this);
  Label6 = new QLabel(QStringLiteral("Printer"), this);
  QFont bold = Label6->font();
  bold.setBold(true);
  Label6->setFont(bold);
  Label1 = new QLabel(QStringLiteral("Printer"), this);
  Printerlabel = new QLabel(QStringLiteral("   Printer: "), this);
  QFont large = Printerlabel->font();
  large.setPixelSize(19);
  Printerlabel->setFont(large);
  Printerlabel->setFixedSize(513, 33);
  Printen = new QPushButton(QStringLiteral("Select &Printer"), this);
  Font = new QPushButton(QStringLiteral("&FontPrinter"), this);
  Signalkleur = new QPushButton(QStringLiteral("&Signalcolor"), this);
  GridKleur = new QPushButton(QStringLiteral("&Gridcolor"), this);
  Signaalpen = new QPushButton(QStringLiteral("SignalPenwidth"), this);
  GridPen = new QPushButton(QStringLiteral("Gridpenwidth"), this);
  Button1 = new QPushButton(QStringLiteral("Rythme"), this);
  // Twelve leads in PrintRythme order (item = lead number - 1); hidden until Button1 is pressed.
  RadioGroup1 = new RadioGroup(QStringLiteral("Rytme"), this);
  RadioGroup1->SetItems({QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("AVR"),
                         QStringLiteral("AVL"), QStringLiteral("AVF"), QStringLiteral("V1"), QStringLiteral("V2"),
                         QStringLiteral("V3"), QStringLiteral("V4"), QStringLiteral("V5"), QStringLiteral("V6")});
  RadioGroup1->SetColumns(6);
  RadioGroup1->hide();
  Label3 = new QLabel(QStringLiteral("INSTALLATION"), this);
  Label2 = new QLabel(QStringLiteral("COMPARATOR"), this);
  DirGroup = new RadioGroup(QStringLiteral("DIR"), this);
  // Row i of DirGroup picks box i as the work directory (DirNR), row i of CompDirGroup as the
  // comparator's (CompDirNR).
  DirGroup->SetItems({QStringLiteral("->"), QStringLiteral("->"), QStringLiteral("->"), QStringLiteral("->")});
  DirGroup->setToolTip(QStringLiteral("Select C:\\ECGBIB for teaching."));
  CompDirGroup = new RadioGroup(QStringLiteral("DIR"), this);
  CompDirGroup->SetItems({QStringLiteral("<-"), QStringLiteral("<-"), QStringLiteral("<-"), QStringLiteral("<-")});
  for (int i = 0; i < 4; ++i) {
    DirEdits[i] = new QLineEdit(this);
    DirEdits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 2));
  }
  BIB = new QPushButton(QStringLiteral("BIB"), this);
  OKBitBtn = new QPushButton(QStringLiteral("OK"), this);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  // Every other push button has auto-default off, so Enter goes to OK.
  OKBitBtn->setDefault(true);
  for (QPushButton* b : {Printen, Font, Signalkleur, GridKleur, Signaalpen, GridPen, Button1, BIB, BitBtn2}) {
    b->setAutoDefault(false);
  }
  const std::pair<QWidget*, const char*> names[] = {
      {TAALGROUP, "TAALGROUP"},     {PortGroup, "PortGroup"},       {FILTERGROUP, "FILTERGROUP"},
      {ECGTYPEGROUP, "ECGTYPEGROUP"}, {IMAGETYPEGROUP, "IMAGETYPEGROUP"}, {Autolabel, "Autolabel"},
      {AdvancedLabel, "AdvancedLabel"}, {Label6, "Label6"},         {Label1, "Label1"},
      {Printerlabel, "Printerlabel"},
      {Printen, "Printen"},
      {Font, "Font"},               {Signalkleur, "Signalkleur"},   {GridKleur, "GridKleur"},
      {Signaalpen, "Signaalpen"},   {GridPen, "GridPen"},           {Button1, "Button1"},
      {RadioGroup1, "RadioGroup1"}, {Label3, "Label3"},             {Label2, "Label2"},
      {DirGroup, "DirGroup"},       {CompDirGroup, "CompDirGroup"}, {BIB, "BIB"},
      {OKBitBtn, "OKBitBtn"},       {BitBtn2, "BitBtn2"}};
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

  auto* port = new QHBoxLayout;
  port->addWidget(PortGroup, 1);
  auto* portLinks = new QVBoxLayout;
  portLinks->addWidget(Autolabel);
  portLinks->addWidget(AdvancedLabel);
  portLinks->addStretch();
  port->addLayout(portLinks);

  auto* recorder = new QHBoxLayout;
  recorder->addWidget(FILTERGROUP);
  recorder->addWidget(ECGTYPEGROUP);
  recorder->addWidget(IMAGETYPEGROUP, 1);

  auto* printer = new QGridLayout;
  printer->addWidget(Label6, 0, 0);
  printer->addWidget(Label1, 0, 1, 1, 3);
  // Printerlabel shares row 0 with Label6 and Label1; the hide calls at the end of the constructor
  // leave Label1 only in the compact window and exactly one of Label6 and Printerlabel.
  printer->addWidget(Printerlabel, 0, 0, 1, 4);
  printer->addWidget(Printen, 1, 0);
  printer->addWidget(Font, 1, 1);
  printer->addWidget(Button1, 1, 2);
  printer->addWidget(Signalkleur, 2, 0);
  printer->addWidget(Signaalpen, 2, 1);
  printer->addWidget(GridKleur, 3, 0);
  printer->addWidget(GridPen, 3, 1);
  printer->addWidget(RadioGroup1, 2, 2, 2, 2);

  auto* dirs = new QGridLayout;
  dirs->addWidget(Label3, 0, 0, 1, 2);
  dirs->addWidget(Label2, 0, 2);
  auto* dirEdits = new QVBoxLayout;
  for (QLineEdit* edit : DirEdits) dirEdits->addWidget(edit);
  // Each group's items are lined up with the four boxes, so a row's button sits beside the box it
  // selects.
  DirGroup->AlignItemsWith({DirEdits.begin(), DirEdits.end()});
  CompDirGroup->AlignItemsWith({DirEdits.begin(), DirEdits.end()});
  // Both groups are titled alike.
  dirEdits->setContentsMargins(DirGroup->RowsMargins());
  dirs->addWidget(DirGroup, 1, 0);
  dirs->addLayout(dirEdits, 1, 1);
  dirs->addWidget(CompDirGroup, 1, 2);
  dirs->addWidget(BIB, 2, 0);
  dirs->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBitBtn);
  buttons->addWidget(BitBtn2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TAALGROUP);
  layout->addLayout(port);
  layout->addLayout(recorder);
  layout->addLayout(printer);
  layout->addLayout(dirs);
  layout->addStretch();
  layout->addLayout(buttons);

  Connect(OKBitBtn, &QPushButton::clicked, this, &TSetupForm::OKBitBtnClick);
  Connect(BitBtn2, &QPushButton::clicked, this, &TSetupForm::BitBtn2Click);
  Connect(Printen, &QPushButton::clicked, this, &TSetupForm::PrintenClick);
  Connect(Font, &QPushButton::clicked, this, &TSetupForm::FontClick);
  Connect(Signalkleur, &QPushButton::clicked, this, &TSetupForm::SignalkleurClick);
  Connect(GridKleur, &QPushButton::clicked, this, &TSetupForm::GridKleurClick);
  Connect(Signaalpen, &QPushButton::clicked, this, &TSetupForm::SignaalpenClick);
  Connect(GridPen, &QPushButton::clicked, this, &TSetupForm::GridPenClick);
  Connect(Button1, &QPushButton::clicked, this, &TSetupForm::Button1Click);
  Connect(BIB, &QPushButton::clicked, this, &TSetupForm::BIBClick);
  Connect(Autolabel, &QPushButton::clicked, this, &TSetupForm::AutolabelClick);
  Connect(AdvancedLabel, &QPushButton::clicked, this, &TSetupForm::AdvancedLabelClick);

  // Without CompDirGroup the compact window's OK passes a comparator item that ConfirmSetup
  // ignores there.
  if (state.Profile().compactSetupWindow) {
    // The smaller layout: what the compact window lacks is not shown.
    SetCaption(QString());
    ECGTYPEGROUP->setTitle(QStringLiteral("ECGTYPE"));
    for (QWidget* absent : std::initializer_list<QWidget*>{Autolabel, AdvancedLabel, IMAGETYPEGROUP, Label2,
                                                           CompDirGroup}) {
      absent->hide();
    }
  } else {
    Label1->hide();
  }
  // These flags act independently of the compact layout.
  if (!variant.showsRecorderGeneration) {
    ECGTYPEGROUP->hide();
    IMAGETYPEGROUP->hide();
  }
  if (!variant.reachesLineSettings) AdvancedLabel->hide();
  if (variant.printerNameLabel) {
    Label6->hide();
  } else {
    Printerlabel->hide();
  }
}

void TSetupForm::FormCreate() {
  const Settings& s = state_.settings;
  // The first filter item's text comes from the language's string table; unlike Comport and Taal,
  // Filter, EcgType, DirNR and CompDirNR are already item indexes and are selected as they stand.
  FILTERGROUP->SetItems({StringText(StringId(50, s.Taal)), QStringLiteral("50 HZ"), QStringLiteral("60 HZ")});
  // A value a group has no item for (a printer port or a language of another
  // program) selects none, so that OK keeps it.
  PortGroup->SetItemIndex(ItemOfNumber(s.Comport));
  TAALGROUP->SetItemIndex(ItemOfNumber(s.Taal));
  FILTERGROUP->SetItemIndex(s.Filter);
  ECGTYPEGROUP->SetItemIndex(s.EcgType);
  IMAGETYPEGROUP->SetItemIndex(s.EcgType);
  DirGroup->SetItemIndex(s.DirNR);
  CompDirGroup->SetItemIndex(s.CompDirNR);
  RadioGroup1->SetItemIndex(RhythmItemOf(s.PrintRythme));
  for (int i = 0; i < 4; ++i) DirEdits[i]->setText(s.Dirs[i]);
  if (state_.Profile().compactSetupWindow) {
    // The compact window names the printer in Label1 here; PrintenClick refreshes it.
    Label1->setText(SetupPrinterLabel(s.PrinterIndex));
    // No activation or click handlers on the language and recorder groups:
    // the window keeps its texts until OK.
    PortGroup->OnClick = [this] { PortGroupClick(); };
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    return;
  }
  // The click handlers change settings; the selections taken from the
  // settings above are no clicks.
  TAALGROUP->OnClick = [this] { TAALGROUPClick(); };
  PortGroup->OnClick = [this] { PortGroupClick(); };
  ECGTYPEGROUP->OnClick = [this] { ECGTYPEGROUPClick(); };
  IMAGETYPEGROUP->OnClick = [this] { IMAGETYPEGROUPClick(); };
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
}

void TSetupForm::FormActivate() {
  // The compact window is localised once, by its opener.
  if (state_.Profile().compactSetupWindow) return;
  Settings& s = state_.settings;
  // No language item (a Taal of another program): the language stays.
  if (TAALGROUP->ItemIndex() >= 0) s.Taal = TAALGROUP->ItemIndex() + 1;
  // Each activation takes the selected language into the settings first, so a language click shows
  // in the window's texts and dialogs before OK saves it.
  UseLanguageInDialogs(s.Taal, state_.build);
  ApplyLocalisation(*this, RunningTexts(state_, &SetupFormTexts, ScreenWidth(), ScreenHeight()));
  SetCaption(SetupCaption(LoadCaption(26, s.Taal), SetupCaptionMoment::Active));
  Label6->setText(StringText(StringId(30, s.Taal)));
  const SetupWindowProfile& variant = state_.Profile().setup;
  // The layout that names the printer in Printerlabel gives the Autodetect
  // link a fixed 170 × 57; a flat button centres its text vertically in it.
  if (variant.printerNameLabel) Autolabel->setFixedSize(kTallAutolabelWidth, kTallAutolabelHeight);
  if (variant.captionsFromTexts) {
    Button1->setText(StringText(StringId(141, s.Taal)));
  } else {
    // Taal 2 (the DEUTSCH item) gets the German caption, 3 the English one, every other language
    // "Rythme".
    Button1->setText(s.Taal == 2   ? QStringLiteral("Rhythmus")
                     : s.Taal == 3 ? QStringLiteral("Rhythm")
                                   : QStringLiteral("Rythme"));
  }
  // The name is read again at each activation, replacing PrintenClick's placeholder text.
  if (variant.printerNameLabel)
    Printerlabel->setText(QStringLiteral("  Printer:  ") + SetupPrinterLabel(s.PrinterIndex));
}

void TSetupForm::FormClose(CloseAction& action) {
  (void)action;
  // The close box is a Cancel: the command then reloads nothing.
  if (ModalResult() != mrOk) state_.DialogCancelled = 1;
}

void TSetupForm::OKBitBtnClick() {
  // Each group reports -1 when nothing is selected, which ConfirmSetup reads as keep the setting;
  // the boxes go in untrimmed, as ConfirmSetup trims them itself.
  SetupChoices choices;
  choices.portItem = PortGroup->ItemIndex();
  choices.taalItem = TAALGROUP->ItemIndex();
  choices.filterItem = FILTERGROUP->ItemIndex();
  choices.ecgTypeItem = ECGTYPEGROUP->ItemIndex();
  for (int i = 0; i < 4; ++i) choices.dirs[i] = DirEdits[i]->text();
  choices.dirItem = DirGroup->ItemIndex();
  choices.compDirItem = CompDirGroup->ItemIndex();
  // Its false return (work directory not made, message already shown) is not acted on; the first
  // box is refilled in either case, since a blank one was first replaced by the default folder.
  ConfirmSetup(state_, choices);
  DirEdits[0]->setText(choices.dirs[0]);
  // Saved or refused (a work directory that cannot be made), the window
  // closes; a settings file that cannot be written keeps it open.
  SetModalResult(mrOk);
}

void TSetupForm::BitBtn2Click() {
  // Cancel only marks the dialog cancelled; settings already changed by the printer, port, rhythm
  // or recorder clicks stay changed in memory.
  state_.DialogCancelled = 1;
  SetModalResult(mrCancel);
}

void TSetupForm::PrintenClick() {
  // ChoosePrinter stores the new index at once.
  ChoosePrinter(state_.settings);
  if (state_.Profile().compactSetupWindow) Label1->setText(SetupPrinterLabel(state_.settings.PrinterIndex));
  // The name comes back at the next activation.
  if (state_.Profile().setup.printerNameLabel) Printerlabel->setText(StringText(StringId(30, state_.settings.Taal)));
}

// Each printer-style button changes one setting through its dialog, then opens the preview with
// the settings as they now stand; a pen answer that is no integer throws from AskPenWidth and
// skips the preview.
void TSetupForm::FontClick() {
  ChoosePrinterFont(state_.settings);
  PreviewClick();
}

void TSetupForm::SignalkleurClick() {
  ChoosePrinterColor(state_.settings.PrinterSignal);
  PreviewClick();
}

void TSetupForm::GridKleurClick() {
  ChoosePrinterColor(state_.settings.PrinterGrid);
  PreviewClick();
}

void TSetupForm::SignaalpenClick() {
  AskPenWidth(state_.settings.PrinterSignalPen);
  PreviewClick();
}

void TSetupForm::GridPenClick() {
  AskPenWidth(state_.settings.PrinterGridPen);
  PreviewClick();
}

// The caption is string 82 of the language where the profile takes captions from texts, else a
// fixed English one.
void TSetupForm::PreviewClick() {
  ShowPrinterPreview(state_, state_.Profile().setup.captionsFromTexts ? StringText(StringId(82, state_.settings.Taal))
                                                                      : QStringLiteral("Print preview"));
}

void TSetupForm::Button1Click() { RadioGroup1->show(); }

// No item keeps PrintRythme; item 6 (V1) stores 7. The group hides after every click, so the next
// change needs Button1 again.
void TSetupForm::RadioGroup1Click() {
  state_.settings.PrintRythme = PrintRythmeOfItem(RadioGroup1->ItemIndex(), state_.settings.PrintRythme);
  RadioGroup1->hide();
}

// Selects the last box naming C:\ECGBIB, in any case, as the work directory, then confirms like
// OK, so BIB also saves and closes. Example: boxes C:\Vantrel32, c:\ecgbib, blank, blank give row
// 1; with no such box the current row stays.
void TSetupForm::BIBClick() {
  std::array<QString, 4> dirs;
  for (int i = 0; i < 4; ++i) dirs[i] = DirEdits[i]->text();
  DirGroup->SetItemIndex(TeachingLibraryRow(dirs, DirGroup->ItemIndex()));
  OKBitBtnClick();
}

// Writes the port at once: item 0 is COM1, an LPT item stores 21 to 23; ConfirmSetup later takes
// the same item again.
void TSetupForm::PortGroupClick() { state_.settings.Comport = PortGroup->ItemIndex() + 1; }

// The port search's caption is string 143 where captions come from texts, else SetupFindCaption.
void TSetupForm::AutolabelClick() {
  const int taal = state_.settings.Taal;
  ShowPortSearch(state_, state_.Profile().setup.captionsFromTexts ? StringText(StringId(143, taal))
                                                                  : SetupFindCaption(taal));
}

void TSetupForm::AdvancedLabelClick() { ShowLineSettings(state_); }

// Keeps the twin group on the same item and sets the rate to 115200; since ConfirmSetup keeps only
// a 57600 already in the settings, choosing a recorder type drops a 57600 picked in the baud-rate
// dialog.
void TSetupForm::ECGTYPEGROUPClick() {
  IMAGETYPEGROUP->SetItemIndex(ECGTYPEGROUP->ItemIndex());
  state_.settings.Baudrate = 115200;
}

// The same for a click in the other group.
void TSetupForm::IMAGETYPEGROUPClick() {
  ECGTYPEGROUP->SetItemIndex(IMAGETYPEGROUP->ItemIndex());
  state_.settings.Baudrate = 115200;
}

// The window covers the screen from (1, 1) with 34 pixels left free at the bottom and is localised
// before it is shown; for the compact window this is the only localisation, since its FormActivate
// returns early.
void ShowSetupWindow(AppState& state) {
  auto form = CreateForm<TSetupForm>(state);
  form->SetBounds(1, 1, ScreenWidth(), ScreenHeight() - 34);
  ApplyLocalisation(*form, RunningTexts(state, &SetupFormTexts, ScreenWidth(), ScreenHeight()));
  form->ShowModal();
}

}  // namespace vantrel
