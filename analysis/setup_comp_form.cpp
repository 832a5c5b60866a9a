/*
 * A dialog with two check boxes for the comparator's PQ and heart-rate pre-filter checks. The
 * constructor gives fixed English texts and ticks both boxes. FormActivate then replaces the texts
 * with the current language's strings and the ticks with the stored checks, so each activation
 * shows what the settings hold. OK writes both boxes and ends with mrOk; Cancel ends with mrCancel
 * and writes nothing.
 */
#include "analysis/setup_comp_form.h"

#include <QPushButton>

#include "analysis/vergelijk_rules.h"
#include "core/language.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "platform/modal_result.h"
#include "core/settings.h"

namespace vantrel {

TSetupCompForm::TSetupCompForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TSetupCompForm"));
  SetCaption(QStringLiteral("Setup Comparator"));
  resize(240, 120);
  CheckBox1 = new CheckBox(QStringLiteral("PQ"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setGeometry(16, 12, 200, 22);
  CheckBox2 = new CheckBox(QStringLiteral("Freq"), this);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  CheckBox2->setGeometry(16, 40, 200, 22);
  for (CheckBox* b : {CheckBox1, CheckBox2}) b->SetChecked(true);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(16, 80, 96, 28);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(124, 80, 96, 28);
  Connect(BitBtn1, &QPushButton::clicked, this, &TSetupCompForm::BitBtn1Click);
  Connect(BitBtn2, &QPushButton::clicked, this, &TSetupCompForm::BitBtn2Click);
}

void TSetupCompForm::FormActivate() {
  const int taal = state_.settings.Taal;
  SetCaption(StringText(StringId(254, taal)));
  CheckBox1->setText(StringText(StringId(255, taal)));
  CheckBox2->setText(StringText(StringId(256, taal)));
  BitBtn1->setText(StringText(StringId(252, taal)));
  BitBtn2->setText(StringText(StringId(253, taal)));
  // A stored check counts as ticked only when it equals 1; any other value clears its box.
  const PrefilterChecks checks = ReadPrefilterChecks();
  CheckBox1->SetChecked(checks.pqCheck == 1);
  CheckBox2->SetChecked(checks.freqCheck == 1);
}

// The write comes before the modal result, so the settings already hold the new checks when the
// caller's window becomes active again.
void TSetupCompForm::BitBtn1Click() {
  WritePrefilterChecks(CheckBox1->Checked(), CheckBox2->Checked());
  SetModalResult(mrOk);
}

void TSetupCompForm::BitBtn2Click() { SetModalResult(mrCancel); }

}  // namespace vantrel
