/*
 * Builds the Comport window: twenty radio items in two columns, an OK button that passes the
 * chosen item to ConfirmComport, and an Autodetect button that opens the port search.
 * ShowComportWindow selects the item for the stored port before showing the window modally.
 */
#include "setup/comport_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "core/language.h"
#include "setup/find_form.h"
#include "setup/setup_commands.h"
#include "core/settings.h"

namespace vantrel {

TComportForm::TComportForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TComportForm"));
  SetCaption(QStringLiteral("Comport"));
  RadioGroup1 = new RadioGroup(this);
  QStringList ports;
  // The labels run 1 to 20 in item order, so item i reads i + 1.
  for (int n = 1; n <= 20; ++n) ports << QString::number(n);
  RadioGroup1->SetItems(ports);
  RadioGroup1->SetColumns(2);
  SpeedButton1 = new QPushButton(QStringLiteral("OK"), this);
  // OK is the default button, and Autodetect is kept from ever becoming one, so Enter confirms the
  // port rather than starting a search.
  SpeedButton1->setDefault(true);
  Button1 = new QPushButton(QStringLiteral("Autodetect"), this);
  Button1->setAutoDefault(false);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  Button1->setObjectName(QStringLiteral("Button1"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(SpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addLayout(buttons);
  resize(300, 420);
  Connect(SpeedButton1, &QPushButton::clicked, this, &TComportForm::SpeedButton1Click);
  Connect(Button1, &QPushButton::clicked, this, &TComportForm::Button1Click);
}

void TComportForm::SpeedButton1Click() {
  // The item index is passed as it stands, so when no item is chosen, ConfirmComport is the one
  // that decides what happens.
  ConfirmComport(state_, RadioGroup1->ItemIndex());
  SetModalResult(mrOk);
}

// The search window's caption is string 143 of the string table in the user's language
// (settings.Taal).
void TComportForm::Button1Click() { ShowPortSearch(state_, StringText(StringId(143, state_.settings.Taal))); }

void ShowComportWindow(AppState& state) {
  auto form = CreateForm<TComportForm>(state);
  // A printer port (21 to 23) selects no item and stays unless one is chosen.
  form->RadioGroup1->SetItemIndex(ItemOfNumber(state.settings.Comport));
  form->ShowModal();
}

}  // namespace vantrel
