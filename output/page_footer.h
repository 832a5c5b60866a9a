#pragma once
// The footer of every printed and PDF page: "INFO  " (two blanks) and the
// maker's web address. In a PDF file the address becomes a link.

#include <QString>

#include "core/maker_info.h"

namespace vantrel {

// The web address of the footers: kKeyWebAddress read afresh at each call
// (the three programs share the file), kMakerWebAddress without the file or
// the key.
QString FooterWebAddress();

// "INFO  " followed by the web address (FooterWebAddress, or the one given).
QString PageFooterText();
QString PageFooterText(const QString& webAddress);

}  // namespace vantrel
