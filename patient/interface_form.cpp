/*
 * Builds the Interface window: a four-item radio group, a file edit that is shown only for the
 * text-file choice, an indexing check box, and Help and Quit buttons in a vertical layout.
 * ShowInterfaceWindow fills the window from the settings before showing it modally. Quit writes
 * the choice, the path and the check box through SaveInterfaceSettings and always closes. Help
 * opens the manual, or reports the path when the manual cannot be opened.
 */
#include "patient/interface_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/paths.h"
#include "platform/shell_service.h"
#include "core/help_document.h"
#include "core/language.h"
#include "core/patient_interface.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {

TInterfaceForm::TInterfaceForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  SetCaption(QStringLiteral("Interface"));
  // The item indexes follow this order; Radiogroup1Click compares the index with
  // kInterfaceTextFile.
  Radiogroup1 = new RadioGroup(QStringLiteral("Interface"), this);
  Radiogroup1->SetItems({QStringLiteral("None"), QStringLiteral("Arguments"), QStringLiteral("XML"),
                         QStringLiteral("Textfile")});
  Edit1 = new QLineEdit(this);
  Edit1->setVisible(false);
  CheckBox1 = new CheckBox(QString(), this);
  SpeedButton1 = new QPushButton(QStringLiteral("Quit"), this);
  SpeedButton1->setToolTip(QStringLiteral("Quit"));
  HelpButton = new QPushButton(QStringLiteral("Help"), this);
  // With autoDefault off, Enter does not press Quit or Help.
  for (QPushButton* b : {SpeedButton1, HelpButton}) b->setAutoDefault(false);
  setObjectName(QStringLiteral("TInterfaceForm"));
  const std::pair<QWidget*, const char*> names[] = {{Radiogroup1, "Radiogroup1"}, {Edit1, "Edit1"},
                                                    {CheckBox1, "CheckBox1"},     {SpeedButton1, "SpeedButton1"},
                                                    {HelpButton, "HelpButton"}};
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(HelpButton);
  buttons->addStretch();
  buttons->addWidget(SpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Radiogroup1);
  layout->addWidget(Edit1);
  layout->addWidget(CheckBox1);
  layout->addStretch();
  layout->addLayout(buttons);

  Radiogroup1->OnClick = [this] { Radiogroup1Click(); };
  Connect(SpeedButton1, &QPushButton::clicked, this, &TInterfaceForm::SpeedButton1Click);
  Connect(HelpButton, &QPushButton::clicked, this, &TInterfaceForm::HelpButtonClick);
}

void TInterfaceForm::LoadFromSettings() {
  const Settings& s = state_.settings;
  // A run started on a recording has the interface off without touching the
  // file; the window shows what the file holds.
  Radiogroup1->SetItemIndex(s.InterfacingOffForRun ? s.StoredInterfacing : s.Interfacing);
  Edit1->setText(s.PathTxt);
  CheckBox1->setText(StringText(StringId(236, s.Taal)));
  // Indexeren is an integer; only the value 1 ticks the box.
  CheckBox1->SetChecked(s.Indexeren == 1);
}

void TInterfaceForm::Radiogroup1Click() {
  Edit1->setVisible(Radiogroup1->ItemIndex() == kInterfaceTextFile);
}

void TInterfaceForm::SpeedButton1Click() {
  // No item (a stored value the group cannot show): the stored value stays.
  const int choice = Radiogroup1->ItemIndex();
  // Only builds with interfaceChoiceTakesEffectAtOnce change the Interfacing in force; the others
  // change only StoredInterfacing. A choice of -1 changes neither.
  if (state_.Profile().interfaceChoiceTakesEffectAtOnce && choice >= 0) state_.settings.Interfacing = choice;
  if (choice >= 0) state_.settings.StoredInterfacing = choice;
  // A settings file that cannot be written is reported; the window still
  // closes, or there would be no way out of it.
  ReportFirstError().Run([&] { SaveInterfaceSettings(Edit1->text(), choice, CheckBox1->Checked()); });
  Close();
}

void TInterfaceForm::HelpButtonClick() {
  const QString manual = InterfaceManualPath(state_.settings);
  // When the manual cannot be opened, the message names the path in its Windows form.
  if (!Shell().OpenDocument(manual)) {
    Dialogs().ShowMessage(HelpNotOpenedMessage(state_.settings.Taal, WindowsPathOf(manual)));
  }
}

void ShowInterfaceWindow(AppState& state) {
  // The settings are loaded before ShowModal, so the first display shows the stored values.
  auto form = CreateForm<TInterfaceForm>(state);
  form->LoadFromSettings();
  form->ShowModal();
}

}  // namespace vantrel
