/*
 * Gives the comparator window its caption, button hints and captions from the text tables, and
 * moves it to (1, 1) without resizing it.
 */
#include "analysis/vergelijk_texts.h"

namespace vantrel {

namespace {

const QString kFourBlanks = QStringLiteral("    ");

}  // namespace

WindowLocalisation VergelijkFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                      const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  // Both sizes are nullopt, so the width and height set by the opener stay.
  t.Place(1, 1, std::nullopt, std::nullopt);
  t.WindowCaption(kFourBlanks + t.Plain(260));
  t.Hint("StartSpeedButton", t.Plain(59));
  t.Hint("StopSpeedButton", t.Plain(3));
  t.Caption("Label1", t.Plain(16));
  t.Caption("BitBtn1", t.Stored(154));
  t.Caption("BitBtn2", t.Stored(155));
  return t.Take();
}

}  // namespace vantrel
