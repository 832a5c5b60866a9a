/*
 * Builds the printer setup window: a list of installed printers, five buttons that each change one
 * printer setting and redraw the preview, a twelve-item rhythm lead row, and an OK button.
 * FormCreate fills the list and selects the lead from the settings. ShowPrinterWindow makes the
 * stored printer the current row when it lies within the list. OK passes the selected row, or -1,
 * together with the lead index, to ConfirmPrinter.
 */
#include "setup/new_printer_setup_form.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "platform/printers.h"
#include "core/language.h"
#include "setup/setup_commands.h"
#include "setup/setup_pr_form.h"
#include "core/settings.h"

namespace vantrel {

TNewPrinterSetupForm::TNewPrinterSetupForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TNewPrinterSetupForm"));
  SetCaption(QStringLiteral("Setup printer"));
  ListBox1 = new QListWidget(this);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  Button1 = new QPushButton(QStringLiteral("Font"), this);
  SignaalButton = new QPushButton(QStringLiteral("Signaal"), this);
  Pendikte = new QPushButton(QStringLiteral("Pendikte"), this);
  GridButton = new QPushButton(QStringLiteral("Grid"), this);
  // Both pen buttons read "Pendikte"; only their place tells them apart, with the trace pen in row
  // 1 of the button grid and the grid pen in row 2.
  GridPenButton = new QPushButton(QStringLiteral("Pendikte"), this);
  RadioGroup1 = new RadioGroup(QStringLiteral("Rythm"), this);
  RadioGroup1->SetItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("AVR"),
                         QStringLiteral("AVL"), QStringLiteral("AVF"), QStringLiteral("V1"), QStringLiteral("V2"),
                         QStringLiteral("V3"), QStringLiteral("V4"), QStringLiteral("V5"), QStringLiteral("V6")});
  // Twelve columns for twelve items puts every lead on a single line.
  RadioGroup1->SetColumns(12);
  SpeedButton1 = new QPushButton(QStringLiteral("OK"), this);
  SpeedButton1->setDefault(true);
  // None of the setting buttons can become the default, so Enter always confirms through OK.
  for (QPushButton* b : {Button1, SignaalButton, Pendikte, GridButton, GridPenButton}) b->setAutoDefault(false);
  const std::pair<QWidget*, const char*> names[] = {
      {ListBox1, "ListBox1"},         {Button1, "Button1"},       {SignaalButton, "SignaalButton"},
      {Pendikte, "Pendikte"},         {GridButton, "GridButton"}, {GridPenButton, "GridPenButton"},
      {RadioGroup1, "RadioGroup1"},   {SpeedButton1, "SpeedButton1"}};
  // The object names are set from one table, so each control can be found by its name.
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
  auto* buttons = new QGridLayout;
  buttons->addWidget(Button1, 0, 0);
  buttons->addWidget(SignaalButton, 1, 0);
  buttons->addWidget(Pendikte, 1, 1);
  buttons->addWidget(GridButton, 2, 0);
  buttons->addWidget(GridPenButton, 2, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox1, 1);
  layout->addLayout(buttons);
  layout->addWidget(RadioGroup1);
  layout->addWidget(SpeedButton1, 0, Qt::AlignRight);
  resize(640, 420);
  Connect(SpeedButton1, &QPushButton::clicked, this, &TNewPrinterSetupForm::SpeedButton1Click);
  Connect(Button1, &QPushButton::clicked, this, &TNewPrinterSetupForm::Button1Click);
  Connect(SignaalButton, &QPushButton::clicked, this, &TNewPrinterSetupForm::SignaalButtonClick);
  Connect(Pendikte, &QPushButton::clicked, this, &TNewPrinterSetupForm::PendikteClick);
  Connect(GridButton, &QPushButton::clicked, this, &TNewPrinterSetupForm::GridButtonClick);
  Connect(GridPenButton, &QPushButton::clicked, this, &TNewPrinterSetupForm::GridPenButtonClick);
}

void TNewPrinterSetupForm::FormCreate() {
  // The stored lead goes through RhythmItemOf to become a row, rather than being used as an index.
  RadioGroup1->SetItemIndex(RhythmItemOf(state_.settings.PrintRythme));
  ListBox1->addItems(Printers().PrinterNames());
}

void TNewPrinterSetupForm::SpeedButton1Click() {
  // A list that merely has the focus has a current row but no choice.
  const QList<QListWidgetItem*> chosen = ListBox1->selectedItems();
  // Example: when the third printer is selected, printer is 2; when nothing is selected, it is -1.
  const int printer = chosen.isEmpty() ? -1 : ListBox1->row(chosen.front());
  ConfirmPrinter(state_, printer, RadioGroup1->ItemIndex());
  SetModalResult(mrOk);
}

void TNewPrinterSetupForm::Button1Click() {
  // Each of these buttons edits the settings in place before the preview is redrawn, so the change
  // is live before OK is pressed.
  ChoosePrinterFont(state_.settings);
  Voorzicht();
}

void TNewPrinterSetupForm::SignaalButtonClick() {
  // The trace colour and the grid colour share one chooser, and differ only in the settings field
  // they pass.
  ChoosePrinterColor(state_.settings.PrinterSignal);
  Voorzicht();
}

void TNewPrinterSetupForm::PendikteClick() {
  // The two pen widths likewise share AskPenWidth, each with its own field.
  AskPenWidth(state_.settings.PrinterSignalPen);
  Voorzicht();
}

void TNewPrinterSetupForm::GridButtonClick() {
  ChoosePrinterColor(state_.settings.PrinterGrid);
  Voorzicht();
}

void TNewPrinterSetupForm::GridPenButtonClick() {
  AskPenWidth(state_.settings.PrinterGridPen);
  Voorzicht();
}

void TNewPrinterSetupForm::Voorzicht() {
  // The preview's caption is string 82 of the string table in the user's language (settings.Taal).
  ShowPrinterPreview(state_, StringText(StringId(82, state_.settings.Taal)));
}

void ShowPrinterWindow(AppState& state) {
  auto form = CreateForm<TNewPrinterSetupForm>(state);
  const int index = state.settings.PrinterIndex;
  // The range check keeps a stored index that is negative, or past the end of the installed
  // printers, from being applied to the list.
  if (index >= 0 && index < form->ListBox1->count()) form->ListBox1->setCurrentRow(index);
  form->ShowModal();
}

}  // namespace vantrel
