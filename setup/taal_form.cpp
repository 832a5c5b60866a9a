#include "setup/taal_form.h"

#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "setup/setup_commands.h"
#include "core/settings.h"

namespace vantrel {

TTaalForm::TTaalForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TTaalForm"));
  SetCaption(QStringLiteral("Taal - Sprache - Language - Langue"));
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->SetItems({QStringLiteral("Nederlands"), QStringLiteral("Deutsch"), QStringLiteral("English"),
                         QStringLiteral("Français")});
  SpeedButton1 = new QPushButton(QStringLiteral("OK"), this);
  SpeedButton1->setDefault(true);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addWidget(SpeedButton1, 0, Qt::AlignRight);
  resize(360, 220);
  Connect(SpeedButton1, &QPushButton::clicked, this, &TTaalForm::SpeedButton1Click);
}

void TTaalForm::SpeedButton1Click() {
  // Nothing chosen (a language outside the four): nothing to store.
  if (RadioGroup1->ItemIndex() >= 0) ConfirmLanguage(state_, RadioGroup1->ItemIndex());
  SetModalResult(mrOk);
}

void ShowLanguageWindow(AppState& state) {
  auto form = CreateForm<TTaalForm>(state);
  // A language the dialog does not offer (Taal 5 or 6) selects no item and
  // stays unless one is chosen.
  form->RadioGroup1->SetItemIndex(ItemOfNumber(state.settings.Taal));
  form->ShowModal();
}

}  // namespace vantrel
