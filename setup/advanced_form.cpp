/*
 * Builds the Advanced window from two radio groups and a Stop button. ShowLineSettings sizes the
 * window, presets both groups from the settings and shows it modally. Only Stop writes the choice
 * back, through ApplyLineChoice, before the window closes with mrOk.
 */
#include "setup/advanced_form.h"

#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "platform/screen.h"
#include "setup/setup_commands.h"
#include "core/settings.h"

namespace vantrel {

TAdvancedForm::TAdvancedForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TAdvancedForm"));
  SetCaption(QStringLiteral("Advanced"));
  BaudGroup = new RadioGroup(QStringLiteral("Baudrate"), this);
  BaudGroup->SetItems({QStringLiteral("57600"), QStringLiteral("115200")});
  ParityGroup = new RadioGroup(QStringLiteral("Parity"), this);
  ParityGroup->SetItems({QStringLiteral("None"), QStringLiteral("Space")});
  SpeedButton1 = new QPushButton(QStringLiteral("Stop"), this);
  BaudGroup->setObjectName(QStringLiteral("BaudGroup"));
  ParityGroup->setObjectName(QStringLiteral("ParityGroup"));
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BaudGroup);
  layout->addWidget(ParityGroup);
  layout->addStretch();
  layout->addWidget(SpeedButton1, 0, Qt::AlignHCenter);
  Connect(SpeedButton1, &QPushButton::clicked, this, &TAdvancedForm::SpeedButton1Click);
}

void TAdvancedForm::Preset() {
  // Each stored value is turned into its row by BaudItemOf or ParityItemOf rather than used as an
  // index directly.
  BaudGroup->SetItemIndex(BaudItemOf(state_.settings.Baudrate));
  ParityGroup->SetItemIndex(ParityItemOf(state_.settings.Parity));
}

void TAdvancedForm::SpeedButton1Click() {
  // The raw item indexes are passed on; ApplyLineChoice turns them into the settings' baud rate
  // and parity.
  ApplyLineChoice(state_.settings, BaudGroup->ItemIndex(), ParityGroup->ItemIndex());
  SetModalResult(mrOk);
}

void ShowLineSettings(AppState& state) {
  auto form = CreateForm<TAdvancedForm>(state);
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  // On a 1920 by 1080 screen this gives a 960 by 540 window whose top left corner is at (480,
  // 270).
  form->SetBounds(w / 4, h / 4, w / 2, h / 2);
  // Preset runs before ShowModal so that the window opens with the stored choice already selected.
  form->Preset();
  form->ShowModal();
}

}  // namespace vantrel
