/*
 * Builds the patient details window: four length-limited edits with labels, an optional reminder
 * line, and OK, Cancel, Clear and previous-patient buttons. Each activation relabels the window in
 * the current language and refills the edits from PatientWindowTexts. OK passes the edits through
 * AcceptPatientTexts, shows the result, sets mrOk and writes the name file. Cancel, Escape and any
 * close without mrOk set state.DialogCancelled, which ShowPatientWindow turns into its result.
 */
#include "patient/naam_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/event_barrier.h"
#include "core/language.h"
#include "core/patient_interface.h"
#include "core/program_profile.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// Room for exactly what the record field holds, so a typed name is never cut
// to its first character by the fixed-field rule.
QLineEdit* MakeEdit(int width, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // The limits are 30, 20, 10 and 20 characters, one per field.
  edit->setMaxLength(width);
  return edit;
}

}  // namespace

TNaamForm::TNaamForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TNaamForm"));
  SetCaption(QStringLiteral("PERSONALIA"));
  // Vantrel16's window is the smaller one (no reminder line).
  if (state_.Profile().patientWindowShowsUser) {
    resize(766, 454);
  } else {
    resize(559, 343);
  }

  Edit1 = MakeEdit(30, this);
  Edit2 = MakeEdit(20, this);
  Edit3 = MakeEdit(10, this);
  Edit4 = MakeEdit(20, this);
  Label1 = new QLabel(QStringLiteral("NAAM"), this);
  Label2 = new QLabel(QStringLiteral("VOORNAAM"), this);
  Label3 = new QLabel(QStringLiteral("GEBOREN"), this);
  Label4 = new QLabel(QStringLiteral("NUMMER"), this);
  Label5 = new QLabel(this);
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn2 = new QPushButton(QStringLiteral("&Cancel"), this);
  SpeedButton1 = new QPushButton(QStringLiteral("&Clear"), this);
  Vorige = new QPushButton(QStringLiteral("&Vorige"), this);
  if (state_.Profile().dialogsWordedByProgram) Vorige->setText(QStringLiteral("&Vorige patient"));
  const std::pair<QWidget*, const char*> names[] = {
      {Edit1, "Edit1"},   {Edit2, "Edit2"},   {Edit3, "Edit3"},         {Edit4, "Edit4"},
      {Label1, "Label1"}, {Label2, "Label2"}, {Label3, "Label3"},       {Label4, "Label4"},
      {Label5, "Label5"}, {BitBtn1, "BitBtn1"}, {BitBtn2, "BitBtn2"}, {SpeedButton1, "SpeedButton1"},
      {Vorige, "Vorige"}};
  for (const auto& [control, name] : names) control->setObjectName(QLatin1String(name));
  // OK is the default button, so Enter accepts; the other buttons have autoDefault off, so Enter
  // never presses them.
  BitBtn1->setDefault(true);
  for (QPushButton* b : {BitBtn2, SpeedButton1, Vorige}) b->setAutoDefault(false);
  // Vantrel16's window has no reminder line.
  Label5->setVisible(state_.Profile().patientWindowShowsUser);

  auto* fields = new QGridLayout;
  const std::array<std::pair<QLabel*, QLineEdit*>, 4> rows = {
      {{Label1, Edit1}, {Label2, Edit2}, {Label3, Edit3}, {Label4, Edit4}}};
  for (int r = 0; r < 4; ++r) {
    fields->addWidget(rows[r].first, r, 0);
    fields->addWidget(rows[r].second, r, 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Vorige);
  buttons->addWidget(SpeedButton1);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(Label5);
  layout->addStretch();
  layout->addLayout(buttons);

  Connect(BitBtn1, &QPushButton::clicked, this, &TNaamForm::BitBtn1Click);
  Connect(BitBtn2, &QPushButton::clicked, this, &TNaamForm::BitBtn2Click);
  Connect(SpeedButton1, &QPushButton::clicked, this, &TNaamForm::SpeedButton1Click);
  Connect(Vorige, &QPushButton::clicked, this, &TNaamForm::VorigeClick);
}

void TNaamForm::FormActivate() {
  // This runs at every activation, so whatever is typed in the edits is replaced by
  // PatientWindowTexts each time.
  const int taal = state_.settings.Taal;
  const PatientButtonCaptions buttons = PatientWindowButtonCaptions(state_);
  Vorige->setText(buttons.previous);
  SpeedButton1->setText(buttons.clear);
  Label1->setText(StringText(StringId(149, taal)));
  Label2->setText(StringText(StringId(150, taal)));
  Label3->setText(StringText(StringId(113, taal)));
  Label4->setText(StringText(StringId(112, taal)));
  Label5->setText(StringText(StringId(63, taal)));
  const PatientTexts texts = PatientWindowTexts(state_);
  Edit1->setText(texts[0]);
  Edit2->setText(texts[1]);
  Edit3->setText(texts[2]);
  Edit4->setText(texts[3]);
}

void TNaamForm::FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  (void)modifiers;
  if (key == Qt::Key_Escape) {
    // Setting the key to 0 marks Escape as handled, after which it acts like Cancel.
    key = 0;
    BitBtn2Click();
  }
}

void TNaamForm::FormClose(CloseAction& action) {
  (void)action;
  // Closed any way but OK (the window's close box too): no new recording.
  if (ModalResult() != mrOk) state_.DialogCancelled = 1;
}

void TNaamForm::BitBtn1Click() {
  // This is called before the edits are read.
  UseNewRecordingGeneration(state_);
  PatientTexts texts = {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
  // AcceptPatientTexts takes the texts by reference; the edits then show what it returned.
  AcceptPatientTexts(state_, texts);
  Edit1->setText(texts[0]);
  Edit2->setText(texts[1]);
  Edit3->setText(texts[2]);
  Edit4->setText(texts[3]);
  // The fields are set: the window closes even when Name.txt cannot be
  // written (that error is shown once the handler has stopped).
  SetModalResult(mrOk);
  WriteNameFile(state_);
}

void TNaamForm::BitBtn2Click() {
  state_.DialogCancelled = 1;
  // DialogCancelled is set before the modal result, so FormClose and ShowPatientWindow both see
  // the cancel.
  SetModalResult(mrCancel);
}

void TNaamForm::SpeedButton1Click() {
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  Edit4->clear();
}

void TNaamForm::VorigeClick() {
  // Clearing first leaves a field empty when ReadNameFile gives nothing for it.
  SpeedButton1Click();
  const PatientTexts texts = ReadNameFile(state_);
  Edit1->setText(texts[0]);
  Edit2->setText(texts[1]);
  Edit3->setText(texts[2]);
  Edit4->setText(texts[3]);
}

bool ShowPatientWindow(AppState& state) {
  auto form = CreateForm<TNaamForm>(state);
  // The cancel caption is set only here, before the window is shown; FormActivate does not touch
  // it.
  form->BitBtn2->setText(StringText(StringId(155, state.settings.Taal)));
  form->ShowModal();
  // DialogCancelled is not reset here, so the result is true only if it was 0 on entry and nothing
  // in the window set it.
  return state.DialogCancelled == 0;
}

}  // namespace vantrel
