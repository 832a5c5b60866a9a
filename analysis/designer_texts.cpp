/*
 * Localises the designer: only the Clear and Cancel captions take stored texts, and the screen
 * size is ignored.
 */
#include "analysis/designer_texts.h"

namespace vantrel {

WindowLocalisation DesignerFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("Clear", t.Stored(42));
  t.Caption("Cancel", t.Stored(155));
  return t.Take();
}

}  // namespace vantrel
