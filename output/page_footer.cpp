/*
 * Builds the page footer from the web address in the settings, or from an address the caller
 * supplies.
 */
#include "output/page_footer.h"

#include "core/settings_keys.h"

namespace vantrel {

QString FooterWebAddress() { return ReadTextSetting(kKeyWebAddress); }

QString PageFooterText() { return PageFooterText(FooterWebAddress()); }

QString PageFooterText(const QString& webAddress) { return QStringLiteral("INFO  ") + webAddress; }

}  // namespace vantrel
