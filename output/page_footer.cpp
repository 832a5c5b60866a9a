#include "output/page_footer.h"

namespace vantrel {

QString PageFooterText() { return QStringLiteral("INFO  ") + QLatin1String(kMakerWebAddress); }

}  // namespace vantrel
