/*
 * The condensed-lead PDF window: the shared long-recording PDF form with the Condens layout, plus
 * a twelve-item lead choice in its extra panel that ChosenLead reads.
 */
#include "output/print_pdf_condens_form.h"

#include <QVBoxLayout>

namespace vantrel {

TPrintPDFCondens::TPrintPDFCondens(AppState& state, QWidget* parent)
    : TLongPdfForm(state, LongPdfLayout::Condens, "TPrintPDFCondens", parent) {
  RadioGroup1 = new RadioGroup(QStringLiteral("Lead"), extraPanel_);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->SetColumns(12);
  RadioGroup1->SetItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("AVR"),
                         QStringLiteral("AVL"), QStringLiteral("AVF"), QStringLiteral("V1"), QStringLiteral("V2"),
                         QStringLiteral("V3"), QStringLiteral("V4"), QStringLiteral("V5"), QStringLiteral("V6")});
  RadioGroup1->SetItemIndex(kLeadII);
  auto* box = new QVBoxLayout(extraPanel_);
  box->setContentsMargins(0, 0, 0, 0);
  box->addWidget(RadioGroup1);
}

// Returns the chosen item's index, counted from 0 in the list above, unlike the 1-based lead
// numbers of the print pages.
int TPrintPDFCondens::ChosenLead() const { return RadioGroup1->ItemIndex(); }

void ShowPrintPdfCondens(AppState& state) {
  auto form = CreateForm<TPrintPDFCondens>(state);
  ShowLongPdfForm(*form, state);
}

}  // namespace vantrel
