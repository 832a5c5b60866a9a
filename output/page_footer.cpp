#include "output/page_footer.h"

#include "core/settings_keys.h"

namespace vantrel {

QString FooterWebAddress() { return ReadTextSetting(kKeyWebAddress); }

QString PageFooterText() { return QStringLiteral("INFO  ") + FooterWebAddress(); }

}  // namespace vantrel
