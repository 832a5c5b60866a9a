#include "analysis/new_vergelijk_texts.h"

namespace vantrel {

WindowLocalisation NewVergelijkFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                         const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Place(1, 1, std::nullopt, std::nullopt);
  // The comparator's buttons, worded as there; the caption stays as designed.
  t.Hint("StartSpeedButton", t.Plain(59));
  t.Hint("StopSpeedButton", t.Plain(3));
  t.Caption("BitBtn1", t.Stored(154));
  t.Caption("BitBtn2", t.Stored(155));
  return t.Take();
}

}  // namespace vantrel
