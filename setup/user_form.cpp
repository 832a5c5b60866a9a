/*
 * Builds the user window: ten edit boxes for the user names beside a radio group of ten arrows
 * that marks the current user, above OK and Cancel. The constructor lays the controls out and
 * wires the buttons. FormCreate then localises the labels, rereads the settings file and fills the
 * boxes and the marked arrow from it. OKBitBtnClick hands the edited names and the marked index to
 * ConfirmUsers, shows the names as they are afterwards and closes with mrOk. ShowUserWindow
 * creates the window and shows it modally.
 */
#include "setup/user_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/apply_localisation.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "core/settings.h"
#include "setup/setup_commands.h"
#include "setup/user_texts.h"
#include "core/program_profile.h"

namespace vantrel {

TUserForm::TUserForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TUserForm"));
  SetCaption(QStringLiteral("User(s)"));
  Label1 = new QLabel(this);
  Label3 = new QLabel(this);
  // These layout texts are set only when the profile words its own dialogs. FormCreate's
  // localisation can still replace them with the program's own words.
  if (state.Profile().dialogsWordedByProgram) {
    // The layout's words, kept for a language the program does not word.
    Label1->setText(QStringLiteral("USER"));
    Label3->setText(QStringLiteral("NAAM VOORNAAM USER "));
  }
  UserGroup = new RadioGroup(this);
  QStringList arrows;
  for (int i = 0; i < 10; ++i) arrows << QStringLiteral("->");
  UserGroup->SetItems(arrows);
  OKBitBtn = new QPushButton(QStringLiteral("OK"), this);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  OKBitBtn->setDefault(true);
  BitBtn2->setAutoDefault(false);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label3->setObjectName(QStringLiteral("Label3"));
  UserGroup->setObjectName(QStringLiteral("UserGroup"));
  OKBitBtn->setObjectName(QStringLiteral("OKBitBtn"));
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  auto* names = new QVBoxLayout;
  for (int i = 0; i < 10; ++i) {
    Edits[i] = new QLineEdit(this);
    Edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    names->addWidget(Edits[i]);
  }
  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Label3, 0, 1);
  grid->addWidget(UserGroup, 1, 0);
  grid->addLayout(names, 1, 1);
  grid->setColumnStretch(1, 1);
  // The arrows are aligned with the edit boxes row by row. The names column takes the group's row
  // margins so that each arrow stands beside its own name.
  UserGroup->AlignItemsWith({Edits.begin(), Edits.end()});
  names->setContentsMargins(UserGroup->RowsMargins());
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBitBtn);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  resize(520, 420);
  Connect(OKBitBtn, &QPushButton::clicked, this, &TUserForm::OKBitBtnClick);
  Connect(BitBtn2, &QPushButton::clicked, this, &TUserForm::BitBtn2Click);
}

void TUserForm::FormCreate() {
  ApplyLocalisation(*this, RunningTexts(state_, &UserFormTexts, ScreenWidth(), ScreenHeight()));
  // The names as the file holds them now, not as the last load saw them.
  LoadSettings(state_, state_.settings.SavedPrinterIndex);
  // Userindex marks one arrow; Users[0] to Users[9] fill the boxes from top to bottom.
  UserGroup->SetItemIndex(state_.settings.Userindex);
  for (int i = 0; i < 10; ++i) Edits[i]->setText(state_.settings.Users[i]);
}

void TUserForm::OKBitBtnClick() {
  std::array<QString, 10> names;
  for (int i = 0; i < 10; ++i) names[i] = Edits[i]->text();
  // ConfirmUsers receives the names as typed. The boxes are refilled from the same array
  // afterwards, so anything it changes in the names shows before the window closes.
  ConfirmUsers(state_, names, UserGroup->ItemIndex());
  for (int i = 0; i < 10; ++i) Edits[i]->setText(names[i]);
  SetModalResult(mrOk);
}

void ShowUserWindow(AppState& state) {
  auto form = CreateForm<TUserForm>(state);
  form->ShowModal();
}

}  // namespace vantrel
