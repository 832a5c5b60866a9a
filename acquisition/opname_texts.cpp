/*
 * Builds the recording window's localisation: placement at (1, 1), screen-wide and one pixel less
 * than the screen's height, a caption of five blanks before text 4, and captions and hints from
 * the lookup.
 */
#include "acquisition/opname_texts.h"

#include "core/language.h"
#include "core/program_profile.h"

namespace vantrel {

namespace {

const QString kFiveBlanks = QStringLiteral("     ");

// The wording of the recording window's mode-group hint in a program that words it itself.
std::optional<QString> OwnModeGroupHint(int taal) {
  // Only four languages have a wording; any other Taal gets nullopt and no hint.
  switch (taal) {
    case kTaalDutch: return QStringLiteral("Klik links boven op ECG om ECG op te nemen");
    case kTaalGerman: return QStringLiteral("Click links boven op EKG om EKG op te nemen");
    case kTaalEnglish: return QStringLiteral("Click left above on ECG to record an ECG");
    case kTaalFrench: return QStringLiteral("Cliquez sur ECG pour enregistrer un ECG");
    default: return std::nullopt;
  }
}

}  // namespace

WindowLocalisation OpnameFormTexts(int taal, int screenW, int screenH, Build build,
                                   const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Place(1, 1, screenW, screenH - 1);
  t.WindowCaption(kFiveBlanks + t.Plain(4));
  // Programs that word the hint themselves never fall back to stored text 43.
  if (ProfileOf(build).wordsRecordingModeHint) {
    if (const auto hint = OwnModeGroupHint(taal)) t.Hint("RadioGroup1", *hint);
  } else {
    t.Hint("RadioGroup1", t.Stored(43));
  }
  t.Caption("SaveCheckBox", t.Stored(2));
  t.Hint("SaveCheckBox", t.Plain(2));
  t.Caption("CloseSpeedButton", t.Stored(3));
  t.Hint("CloseSpeedButton", t.Plain(3));
  t.Caption("RadioGroup2", QString());
  t.Hint("Label13", t.Stored(75));
  // Unlike the other hints, this one is fixed and not looked up.
  t.Hint("Label14", QStringLiteral("SEC"));
  t.Hint("Label15", t.Stored(84));
  return t.Take();
}

}  // namespace vantrel
