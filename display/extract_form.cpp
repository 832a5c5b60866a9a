/*
 * Builds the Extract dialog and hands all its rules to the extract commands. ShowExtractWindow
 * creates the form, Fill copies ExtractProposal's entries into the edit boxes, and ShowModal runs
 * it. OK packs the five boxes into ExtractEntries and calls ExtractRecording with the current
 * time. Only a Written result sets the modal result, so a refusal, a declined replacement or an
 * exception leaves the window open with the typed text.
 */
#include "display/extract_form.h"

#include <tuple>
#include <utility>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "display/extract_commands.h"
#include "platform/event_barrier.h"
#include "platform/modal_result.h"

namespace vantrel {

TExtractForm::TExtractForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TExtractForm"));
  SetCaption(QStringLiteral("Extract"));
  auto* grid = new QGridLayout;
  // Builds one labelled row. The label is made the edit's buddy, and the returned pair is unpacked
  // by std::tie into the named members.
  auto row = [this, grid](int r, const char* labelName, const QString& caption, const char* editName) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(editName));
    label->setBuddy(edit);
    grid->addWidget(label, r, 0);
    grid->addWidget(edit, r, 1);
    return std::pair{label, edit};
  };
  // The file name goes in row 0 so it sits on top; each object name matches its member's name.
  std::tie(Label5, Edit5) = row(0, "Label5", QStringLiteral("NewFileName:"), "Edit5");
  std::tie(Label1, Edit1) = row(1, "Label1", QStringLiteral("Name :"), "Edit1");
  std::tie(Label2, Edit2) = row(2, "Label2", QStringLiteral("FirstName :"), "Edit2");
  std::tie(Label3, Edit3) = row(3, "Label3", QStringLiteral("Birth Date :"), "Edit3");
  std::tie(Label4, Edit4) = row(4, "Label4", QStringLiteral("Id Number :"), "Edit4");
  // Only column 1 stretches, so the edits take whatever width the labels leave.
  grid->setColumnStretch(1, 1);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // Cancel does not take the default role when it has focus, so Enter keeps pressing OK.
  BitBtn2->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(420, 220);
  Connect(BitBtn1, &QPushButton::clicked, this, &TExtractForm::BitBtn1Click);
  Connect(BitBtn2, &QPushButton::clicked, this, &TExtractForm::BitBtn2Click);
}

void TExtractForm::Fill(const QDateTime& now) {
  const ExtractEntries e = ExtractProposal(state_.EcgHeader, now);
  Edit1->setText(e.name);
  Edit2->setText(e.firstName);
  Edit3->setText(e.birthDate);
  Edit4->setText(e.number);
  Edit5->setText(e.fileName);
}

void TExtractForm::BitBtn1Click() {
  // The order follows ExtractEntries: fileName comes first, so Edit5 leads, then Edit1 to Edit4.
  const ExtractEntries e{Edit5->text(), Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
  if (ExtractRecording(state_, e, QDateTime::currentDateTime()) != ExtractResult::Written) return;
  SetModalResult(mrOk);
}

void TExtractForm::BitBtn2Click() { SetModalResult(mrCancel); }

void ShowExtractWindow(AppState& state) {
  auto form = CreateForm<TExtractForm>(state);
  // Fill runs before ShowModal so the boxes already hold the proposal when the window appears.
  form->Fill(QDateTime::currentDateTime());
  form->ShowModal();
}

}  // namespace vantrel
