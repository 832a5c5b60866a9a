/*
 * Builds the Directory window: a radio group of four unlabelled rows beside four line edits.
 * Preset fills the boxes from the settings' directories, selects DirNR or CompDirNR, and records
 * which of the two it used. OK then hands the edited texts, the chosen row and that flag to
 * ConfirmDirectories.
 */
#include "setup/dir_form.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "setup/setup_commands.h"
#include "core/settings.h"

namespace vantrel {

TDirForm::TDirForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TDirForm"));
  SetCaption(QStringLiteral("Directory"));
  RadioGroup1 = new RadioGroup(this);
  // The rows carry empty labels; the line edit beside each row shows what that row stands for.
  RadioGroup1->SetItems({QString(), QString(), QString(), QString()});
  SpeedButton1 = new QPushButton(QStringLiteral("OK"), this);
  SpeedButton1->setDefault(true);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  auto* edits = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    Edits[i] = new QLineEdit(this);
    Edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    edits->addWidget(Edits[i]);
  }
  auto* grid = new QGridLayout(this);
  grid->addWidget(RadioGroup1, 0, 0);
  grid->addLayout(edits, 0, 1);
  grid->addWidget(SpeedButton1, 1, 1, Qt::AlignRight);
  grid->setColumnStretch(1, 1);
  // The rows are aligned with the edits, and the edits' column takes the group's row margins, so
  // each radio row sits level with its box.
  RadioGroup1->AlignItemsWith({Edits.begin(), Edits.end()});
  edits->setContentsMargins(RadioGroup1->RowsMargins());
  resize(520, 220);
  Connect(SpeedButton1, &QPushButton::clicked, this, &TDirForm::SpeedButton1Click);
}

void TDirForm::Preset(bool forComparator) {
  const Settings& s = state_.settings;
  DirFormForComparator = forComparator;
  // This replaces the "Directory" caption set by the constructor, according to who opened the
  // window.
  SetCaption(forComparator ? QStringLiteral("Setup dir ecg comparator engine") : QStringLiteral("Setup workdir"));
  for (int i = 0; i < 4; ++i) Edits[i]->setText(s.Dirs[i]);
  // Only the row is chosen by the flag; the four boxes always show the same four directories.
  RadioGroup1->SetItemIndex(forComparator ? s.CompDirNR : s.DirNR);
}

void TDirForm::SpeedButton1Click() {
  std::array<QString, 4> dirs;
  for (int i = 0; i < 4; ++i) dirs[i] = Edits[i]->text();
  ConfirmDirectories(state_, dirs, RadioGroup1->ItemIndex(), DirFormForComparator);
  // The array is written back into the boxes, so any change ConfirmDirectories made to the texts
  // shows in the window.
  for (int i = 0; i < 4; ++i) Edits[i]->setText(dirs[i]);
  SetModalResult(mrOk);
}

void ShowDirectoryWindow(AppState& state, bool forComparator) {
  auto form = CreateForm<TDirForm>(state);
  form->Preset(forComparator);
  form->ShowModal();
}

}  // namespace vantrel
