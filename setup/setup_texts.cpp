/*
 * Builds the setup window's localisation: its caption and the captions of its buttons and groups,
 * all taken from the stored texts of the chosen language.
 */
#include "setup/setup_texts.h"
#include "core/program_profile.h"

namespace vantrel {

WindowLocalisation SetupFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                  const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.WindowCaption(SetupCaption(t.Plain(26), SetupCaptionMoment::Opened));
  // Only one of Label6 or PortGroup gets a caption, depending on the build's profile.
  if (ProfileOf(build).setupLabelsPortWithLabel6) {
    t.Caption("Label6", t.Stored(30));
  } else {
    t.Caption("PortGroup", t.Stored(27));
  }
  t.Caption("FILTERGROUP", t.Stored(29));
  t.Caption("Printen", t.Stored(30));
  t.Caption("Font", t.Stored(40));
  t.Caption("Signalkleur", t.Stored(32));
  t.Caption("Signaalpen", t.Stored(107));
  t.Caption("GridKleur", t.Stored(31));
  t.Caption("GridPen", t.Stored(107));
  t.Caption("OKBitBtn", t.Stored(154));
  t.Caption("BitBtn2", t.Stored(155));
  return t.Take();
}

QString SetupCaption(const QString& text26, SetupCaptionMoment moment) {
  // Any moment other than Opened gives one blank; for example, a text "Setup" becomes "     Setup"
  // when opened and " Setup" when active.
  const int blanks = moment == SetupCaptionMoment::Opened ? 5 : 1;
  return QString(blanks, QLatin1Char(' ')) + text26;
}

}  // namespace vantrel
