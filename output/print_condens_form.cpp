/*
 * Builds the long-recording print form around kCondensedLeadPages and the page printer
 * PrintCondensPage.
 */
#include "output/print_condens_form.h"

namespace vantrel {

TPrintCondens::TPrintCondens(AppState& state, QWidget* parent)
    : TLongPrintForm(state, "TPrintCondens", QStringLiteral("PrintCondens"), kCondensedLeadPages, &PrintCondensPage,
                     parent) {}

}  // namespace vantrel
