#pragma once
// The text every printed page carries: the report file the protocol window
// writes, the filter legend, the footer and the vector loops' colour legend.
// Widget-free; the PDF pages may use it too.

#include <QString>
#include <QStringList>

#include "core/app_state.h"
#include "output/page_footer.h"

namespace vantrel {

// The report the protocol window writes into the recording's directory.
inline constexpr char kReportFileName[] = "Protocol.txt";

// The lines of the report in the current directory, in file order and as
// read (no trimming, empty lines kept). Throws InOutError with a message
// naming the file when it is missing or cannot be read.
QStringList ReadReportLines(const AppState& state);

// String-table text 138 ("Filter ON ...") with Filter 1, else 139 ("Filter
// OFF ..."; Filter 2, the 60 Hz filter, gives it too), of language taal.
QString FilterLegendText(int filter, int taal);

// The loops' colours ("QRS red T blue") for Taal 1, 3 and 4; empty otherwise.
QString ColourLegendText(int taal);

}  // namespace vantrel
