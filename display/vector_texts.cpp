/*
 * Builds the vector window's caption and one button hint from the text lookup, and places it one
 * pixel inside the screen.
 */
#include "display/vector_texts.h"

namespace vantrel {

WindowLocalisation VectorFormTexts(int taal, int screenW, int screenH, Build build,
                                   const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.WindowCaption(t.Plain(15));
  t.Hint("BitBtn1", t.Plain(3));
  t.Place(1, 1, screenW - 1, screenH - 1);
  return t.Take();
}

}  // namespace vantrel
