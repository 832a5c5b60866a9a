/*
 * Builds the reference-point editor's localisation: placed at (1, 1), sized W − 1 by H − 1, with
 * captions for the window, OK, Cancel and the lead-pair group.
 */
#include "analysis/referentie_texts.h"

namespace vantrel {

WindowLocalisation ReferentieFormTexts(int taal, int screenW, int screenH, Build build,
                                       const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Place(1, 1, screenW - 1, screenH - 1);
  t.WindowCaption(t.Plain(14));
  t.Caption("BitBtn1", t.Stored(154));
  t.Caption("BitBtn2", t.Stored(155));
  t.Caption("RadioGroup2", t.Stored(123));
  return t.Take();
}

}  // namespace vantrel
