#include "output/print_texts.h"

namespace vantrel {

WindowLocalisation PrintFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("Panel1", QStringLiteral("Busy..wait!"));
  return t.Take();
}

WindowLocalisation PrintForm6Texts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("Panel1", t.Plain(143));
  return t.Take();
}

}  // namespace vantrel
