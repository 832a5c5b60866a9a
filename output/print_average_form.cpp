/*
 * Builds the long-recording print form around kAveragedBeatPages and the page printer
 * PrintAveragePage.
 */
#include "output/print_average_form.h"

namespace vantrel {

TPrintAverage::TPrintAverage(AppState& state, QWidget* parent)
    : TLongPrintForm(state, "TPrintAverage", QStringLiteral("Print Average"), kAveragedBeatPages, &PrintAveragePage,
                     parent) {}

}  // namespace vantrel
