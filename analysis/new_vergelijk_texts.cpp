#include "analysis/new_vergelijk_texts.h"

namespace vantrel {

WindowLocalisation NewVergelijkFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build,
                                         const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Place(1, 1, std::nullopt, std::nullopt);
  return t.Take();
}

}  // namespace vantrel
