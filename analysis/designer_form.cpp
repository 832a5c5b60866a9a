/*
 * Builds and runs the modal selection designer: a sorted list of the protocol's pathologies, a
 * formula box and a lower/upper limit edit pair for each bound quantity. FormActivate loads the
 * protocol into protocol_, fills the list and puts in the initial fields. Picking a list row
 * copies that pathology's fields in through SetFields. OK reads everything back with Fields, turns
 * it into a selection stored in the shared state, and only then clears DesignerCancelled.
 * OpenDesignerForm creates, localises and shows the form modally.
 */
#include "analysis/designer_form.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "analysis/designer_texts.h"
#include "core/settings.h"
#include "core/window_texts.h"
#include "platform/apply_localisation.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"

namespace vantrel {

namespace {

// One caption per bound quantity, indexed by the same q as the limit rows. The order must follow
// the quantity indices, since the tooltip tests in BuildControls pick rows by kBoundPAxis,
// kBoundTAxis and kBoundPDuration.
const char* const kRowCaptions[kBoundQuantities] = {"Frequency", "Axis P", "Axis QRS", "Axis T", "PP",
                                                    "PQ",        "QRS",    "QT",       "QTc"};

// The list is wide enough for the longest shipped pathology name of the four
// languages; the formula box gives up the room (the window keeps its width).
constexpr int kListWidth = 300;
constexpr int kMemoLeft = kListWidth + 16;
constexpr int kMemoWidth = 280;
// With the values here the limit column starts at 300 + 16 + 280 + 12 = 608, so the lower edits
// sit at 688 and the upper ones at 766.
constexpr int kLimitsLeft = kMemoLeft + kMemoWidth + 12;
constexpr int kRowHeight = 28;
constexpr int kFieldWidth = 70;

}  // namespace

TDesignerForm::TDesignerForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TDesignerForm"));
  SetCaption(QStringLiteral("   1..2..3.."));
  // Only OK goes on to the walk: the close box counts as Cancel.
  state_.DesignerCancelled = 1;
  BuildControls();
}

void TDesignerForm::BuildControls() {
  ListBox1 = new ListBox(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  // Nine rows of 28 plus 30 gives 282, the height of the limit grid's nine rows; the formula box
  // uses the same height.
  ListBox1->setGeometry(8, 8, kListWidth, 9 * kRowHeight + 30);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setToolTip(QStringLiteral("Formule"));
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setGeometry(kMemoLeft, 8, kMemoWidth, 9 * kRowHeight + 30);

  const int lowerLeft = kLimitsLeft + 80;
  const int upperLeft = lowerLeft + kFieldWidth + 8;
  PlaceLabel(QStringLiteral("LowerLabel"), QStringLiteral("  >  "), this, QRect(lowerLeft, 8, kFieldWidth, 20));
  PlaceLabel(QStringLiteral("UpperLabel"), QStringLiteral("   <   "), this, QRect(upperLeft, 8, kFieldWidth, 20));
  int y = 32;
  for (int q = 0; q < kBoundQuantities; ++q, y += kRowHeight) {
    PlaceLabel(QStringLiteral("RowLabel%1").arg(q + 1), QString::fromLatin1(kRowCaptions[q]), this,
               QRect(kLimitsLeft, y + 2, 76, 20));
    // Each quantity owns a lower and an upper key. The edit is stored at its key index, so Fields
    // and SetFields map limits[k] straight to Edits[k].
    for (const int k : {LowerBoundIndex(q), UpperBoundIndex(q)}) {
      const int x = k == LowerBoundIndex(q) ? lowerLeft : upperLeft;
      QLineEdit* edit = PlaceEdit(QStringLiteral("Edit%1").arg(k + 1), this, QRect(x, y, kFieldWidth, 24));
      edit->setAlignment(Qt::AlignRight);
      if (q >= kBoundPAxis && q <= kBoundTAxis) edit->setToolTip(QStringLiteral("-360   360"));
      if (q >= kBoundPDuration) edit->setToolTip(QStringLiteral("millisec"));
      Edits[k] = edit;
    }
  }
  // After nine rows y is 32 + 9 × 28 = 284; the buttons go 8 below, at 292, and the window ends 40
  // further down.
  y += 8;
  Clear = PlaceButton(QStringLiteral("Clear"), QStringLiteral("&Clear"), this, QRect(kMemoLeft, y, 100, 28));
  SpeedButton1 = PlaceButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Ok"), this,
                             QRect(upperLeft + kFieldWidth - 200, y, 96, 28));
  Cancel = PlaceButton(QStringLiteral("Cancel"), QStringLiteral("&Cancel"), this,
                       QRect(upperLeft + kFieldWidth - 96, y, 96, 28));
  for (QPushButton* b : {Clear, SpeedButton1, Cancel}) b->setAutoDefault(false);
  resize(upperLeft + kFieldWidth + 12, y + 40);

  ListBox1->OnClick = [this] { LoadClick(); };
  Connect(Clear, &QPushButton::clicked, this, &TDesignerForm::ClearClick);
  Connect(SpeedButton1, &QPushButton::clicked, this, &TDesignerForm::SpeedButton1Click);
  Connect(Cancel, &QPushButton::clicked, this, &TDesignerForm::CancelClick);
}

DesignerFields TDesignerForm::Fields() const {
  DesignerFields fields;
  const QString text = Memo1->toPlainText();
  // An empty box gives no formula lines, whereas splitting empty text would give one empty line.
  if (!text.isEmpty()) fields.formulaLines = text.split(QLatin1Char('\n'));
  for (int k = 0; k < kBoundKeys; ++k) fields.limits[k] = Edits[k]->text();
  return fields;
}

void TDesignerForm::SetFields(const DesignerFields& fields) {
  Memo1->setPlainText(fields.formulaLines.join(QLatin1Char('\n')));
  for (int k = 0; k < kBoundKeys; ++k) Edits[k]->setText(fields.limits[k]);
}

// The list is sorted by name, so its rows do not follow the order of protocol_; LoadClick
// therefore looks the pathology up by its text.
void TDesignerForm::FormActivate() {
  LoadProtocolFileName(state_);
  protocol_ = ReadConclusionProtocol(state_.settings.ProtocolFileName);
  QStringList names;
  for (const ConclusionPathology& p : protocol_.pathologies) names << p.name;
  std::sort(names.begin(), names.end());
  ListBox1->SetItems(names);
  if (names.isEmpty()) {
    // A typed selection still works without the file.
    const QString message = ConclusionProtocolProblem(protocol_, state_.settings.Taal);
    if (!message.isEmpty()) Dialogs().ShowMessage(message);
  }
  SetFields(InitialDesignerFields());
}

void TDesignerForm::LoadClick() {
  const int row = ListBox1->ItemIndex();
  if (row < 0) return;
  // A name the protocol does not hold leaves the fields empty, as Clear does.
  const ConclusionPathology* pathology = protocol_.Find(ListBox1->item(row)->text());
  SetFields(pathology != nullptr ? DesignerFieldsOf(*pathology) : DesignerFields{});
}

void TDesignerForm::ClearClick() { SetFields(DesignerFields{}); }

void TDesignerForm::SpeedButton1Click() {
  // A limit that is no integer throws before anything is kept: the window
  // stays open with the entries as typed.
  StoreSelection(state_, SelectionFromDesigner(Fields()));
  // Cleared only after StoreSelection returns, so a limit that throws leaves the run marked as
  // cancelled.
  state_.DesignerCancelled = 0;
  SetModalResult(mrOk);
}

void TDesignerForm::CancelClick() {
  state_.DesignerCancelled = 1;
  Close();
}

void OpenDesignerForm(AppState& state) {
  auto form = CreateForm<TDesignerForm>(state);
  ApplyLocalisation(*form, RunningTexts(state, &DesignerFormTexts, ScreenWidth(), ScreenHeight()));
  form->ShowModal();
}

}  // namespace vantrel
