#include "output/page_footer.h"

#include "core/settings.h"
#include "platform/ini_file.h"

namespace vantrel {

QString FooterWebAddress() {
  return IniFile(QLatin1String(kSettingsFileName))
      .ReadString(QStringLiteral("SETUP"), QLatin1String(kWebAddressKey), QLatin1String(kMakerWebAddress));
}

QString PageFooterText() { return PageFooterText(FooterWebAddress()); }

QString PageFooterText(const QString& webAddress) { return QStringLiteral("INFO  ") + webAddress; }

}  // namespace vantrel
