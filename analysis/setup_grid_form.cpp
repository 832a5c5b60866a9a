/*
 * A dialog that edits the hint thresholds as a table: a header row of lead names and a header
 * column of threshold-row names around editable cells, one per row and lead. FormActivate fills
 * the captions and cells from state_.HintThresholds. Default asks first, then overwrites only the
 * grid cells with the standard table, so the state is unchanged until OK. OK parses every cell and
 * saves the table before setting mrOk; Cancel sets mrCancel and leaves the grid's edits out of the
 * state.
 */
#include "analysis/setup_grid_form.h"

#include <QFont>
#include <QHeaderView>
#include <QPushButton>

#include "analysis/hint_rules.h"
#include "analysis/protocol_window_rules.h"
#include "core/language.h"
#include "core/message_text.h"
#include "core/window_registry.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/event_barrier.h"
#include "core/settings.h"

namespace vantrel {

namespace {

// One extra column and one extra row hold the fixed headers, so grid cell (lead, row + 1) holds
// threshold row `row` of lead `lead`, with leads counted from 1.
constexpr int kGridColumns = 1 + kMeasuredLeads;
constexpr int kGridRows = 1 + kHintThresholdRows;
constexpr int kColumnWidth = 59;
constexpr int kRowHeight = 34;

// The four buttons share a 110 × 30 size and differ only in position.
QPushButton* MakeButton(const QString& name, const QString& text, QWidget* parent, int x, int y) {
  return PlaceButton(name, text, parent, QRect(x, y, 110, 30));
}

}  // namespace

TSetupGridForm::TSetupGridForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TSetupGridForm"));
  setFixedSize(kSetupGridClientWidth, kSetupGridClientHeight);
  // The flags leave out the close box, so together with the fixed size the dialog ends only
  // through its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(0, 0, kSetupGridClientWidth, kSetupGridClientHeight);

  StringGrid1 = new StringGrid(Panel1);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->SetColCount(kGridColumns);
  StringGrid1->SetRowCount(kGridRows);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetEditable(true);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont font = StringGrid1->font();
  font.setPixelSize(16);
  StringGrid1->setFont(font);
  for (int c = 0; c < kGridColumns; ++c) StringGrid1->SetColWidth(c, kColumnWidth);
  for (int r = 0; r < kGridRows; ++r) StringGrid1->setRowHeight(r, kRowHeight);
  StringGrid1->setGeometry(8, 48, kGridColumns * kColumnWidth + 4, kGridRows * kRowHeight + 4);

  DefaultButton = MakeButton(QStringLiteral("DefaultButton"), QStringLiteral("Default"), Panel1, 8, 8);
  // The bottom button row sits 46 pixels above the lower edge; Help is right-aligned 118 pixels in
  // from the right edge.
  const int buttonsTop = kSetupGridClientHeight - 46;
  OkBitBtn = MakeButton(QStringLiteral("OkBitBtn"), QStringLiteral("&Ok"), Panel1, 8, buttonsTop);
  CancelBitBtn = MakeButton(QStringLiteral("CancelBitBtn"), QStringLiteral("&Cancel"), Panel1, 126, buttonsTop);
  HelpBitBtn = MakeButton(QStringLiteral("HelpBitBtn"), QStringLiteral("Help"), Panel1,
                          kSetupGridClientWidth - 118, buttonsTop);

  Connect(DefaultButton, &QPushButton::clicked, this, &TSetupGridForm::DefaultButtonClick);
  Connect(OkBitBtn, &QPushButton::clicked, this, &TSetupGridForm::OkBitBtnClick);
  Connect(CancelBitBtn, &QPushButton::clicked, this, &TSetupGridForm::CancelBitBtnClick);
  Connect(HelpBitBtn, &QPushButton::clicked, this, &TSetupGridForm::HelpBitBtnClick);
}

void TSetupGridForm::FormActivate() {
  const int taal = state_.settings.Taal;
  SetCaption(StringText(StringId(60, taal)));
  OkBitBtn->setText(StringText(StringId(154, taal)));
  CancelBitBtn->setText(StringText(StringId(155, taal)));
  HelpBitBtn->setText(StringText(StringId(73, taal)));
  DefaultButton->setText(QStringLiteral("Standard"));
  for (int lead = 1; lead <= kMeasuredLeads; ++lead) StringGrid1->SetCells(lead, 0, LeadShortName(lead));
  for (int row = 0; row < kHintThresholdRows; ++row) {
    StringGrid1->SetCells(0, row + 1, HintThresholdRowName(row));
    for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
      // The state table counts leads from 0 while grid columns start at 1 behind the header
      // column: lead 1 reads HintThresholds[row][0].
      StringGrid1->SetCells(lead, row + 1, QString::number(state_.HintThresholds[row][lead - 1]));
    }
  }
}

void TSetupGridForm::DefaultButtonClick() {
  const QString question = MessageText(246, state_.settings.Taal);
  // Anything but Yes leaves the cells as typed.
  if (Dialogs().MessageDlg(question, MsgKind::Confirmation, mbYesNo) != mrYes) return;
  const HintThresholdTable standard = StandardHintThresholds();
  for (int row = 0; row < kHintThresholdRows; ++row) {
    for (int lead = 1; lead <= kMeasuredLeads; ++lead) {
      StringGrid1->SetCells(lead, row + 1, QString::number(standard[row][lead - 1]));
    }
  }
}

// The lambda maps each (row, lead) back to grid column lead and grid row row + 1; the parsed table
// is then stored in state_.
void TSetupGridForm::BewaarClick() {
  const HintThresholdTable table =
      ParseHintThresholdCells([this](int row, int lead) { return StringGrid1->Cells(lead, row + 1); });
  SaveHintThresholds(state_, table);
}

void TSetupGridForm::OkBitBtnClick() {
  // A cell that does not hold a number keeps the window open with the
  // user's other entries, so nothing typed is lost.
  BewaarClick();
  SetModalResult(mrOk);
}

void TSetupGridForm::CancelBitBtnClick() { SetModalResult(mrCancel); }

// Opens the help document window without closing the dialog or setting a modal result.
void TSetupGridForm::HelpBitBtnClick() { OpenCommandWindow(state_, CommandWindow::HelpDocument); }

}  // namespace vantrel
