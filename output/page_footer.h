#pragma once
// The footer of every printed and PDF page: "INFO  " (two blanks) and the
// maker's web address. In a PDF file the address becomes a link.

#include <QString>

namespace vantrel {

// The maker's web address as the footers show it.
inline constexpr const char* kMakerWebAddress = "www.vantrel.example";

// "INFO  " followed by the web address.
QString PageFooterText();

}  // namespace vantrel
