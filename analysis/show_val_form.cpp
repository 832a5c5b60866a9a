/*
 * Builds the measured-values window: a row of nine captioned line edits above a square grid with
 * one fixed header row and one fixed header column, and OK and Help buttons. Construction leaves
 * every field empty. Each activation takes a fresh ValueTable from ValueTableOf over the shared
 * state and writes all nine fields and every grid cell, so anything typed into the window is lost
 * at the next activation. OK closes the window, and Help opens the help document through the
 * command-window registry.
 */
#include "analysis/show_val_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/protocol_measures.h"
#include "core/language.h"
#include "core/window_registry.h"
#include "platform/controls.h"
#include "platform/event_barrier.h"
#include "core/settings.h"

namespace vantrel {

namespace {
// The captions are in the order of the table's fields: index i labels Edits[i] and receives
// table.fields[i].
const char* const kFieldCaptions[kValueFieldCount] = {"Freq", "Axis P", "AxisQRS", "Axis T", "PP",
                                                      "PQ",   "QRS",    "QT",      "QTc"};
}

TShowValForm::TShowValForm(AppState& state, QWidget* parent) : TForm(parent), state_(state) {
  setObjectName(QStringLiteral("TShowValForm"));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  // Object names count from 1, so index 0 gives Label1 and Edit1 and index 8 gives Label9 and
  // Edit9. Each field takes one grid column, with its label on row 0 and its edit on row 1.
  for (int i = 0; i < kValueFieldCount; ++i) {
    const QString n = QString::number(i + 1);
    Labels[i] = new QLabel(QString::fromLatin1(kFieldCaptions[i]), this);
    Labels[i]->setObjectName(QStringLiteral("Label") + n);
    Edits[i] = new QLineEdit(this);
    Edits[i]->setObjectName(QStringLiteral("Edit") + n);
    Edits[i]->setAlignment(Qt::AlignRight);
    fields->addWidget(Labels[i], 0, i);
    fields->addWidget(Edits[i], 1, i);
  }
  layout->addLayout(fields);

  StringGrid1 = new StringGrid(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->SetColCount(kValueGridSize);
  StringGrid1->SetRowCount(kValueGridSize);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetEditable(true);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  layout->addWidget(StringGrid1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkBitBtn = new QPushButton(QStringLiteral("OK"), this);
  OkBitBtn->setObjectName(QStringLiteral("OkBitBtn"));
  HelpBitBtn = new QPushButton(QStringLiteral("Help"), this);
  HelpBitBtn->setObjectName(QStringLiteral("HelpBitBtn"));
  for (QPushButton* b : {OkBitBtn, HelpBitBtn}) {
    // With auto-default off, neither button becomes the default when it takes focus.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  Connect(OkBitBtn, &QPushButton::clicked, this, &TShowValForm::OkBitBtnClick);
  Connect(HelpBitBtn, &QPushButton::clicked, this, &TShowValForm::HelpBitBtnClick);
}

void TShowValForm::FormActivate() {
  // The OK caption is read again at every activation from text 252 in the current language, so a
  // change of language appears the next time the window is activated.
  OkBitBtn->setText(StringText(StringId(252, state_.settings.Taal)));
  const ValueTable table = ValueTableOf(state_);
  for (int i = 0; i < kValueFieldCount; ++i) Edits[i]->setText(table.fields[i]);
  for (int c = 0; c < kValueGridSize; ++c) {
    // SetCells takes the column first. The loops cover the whole kValueGridSize square, including
    // the fixed header cells.
    for (int r = 0; r < kValueGridSize; ++r) StringGrid1->SetCells(c, r, table.cells[c][r]);
  }
}

void TShowValForm::OkBitBtnClick() { Close(); }

void TShowValForm::CancelBitBtnClick() { Close(); }

void TShowValForm::HelpBitBtnClick() { OpenCommandWindow(state_, CommandWindow::HelpDocument); }

}  // namespace vantrel
