#include "setup/user_texts.h"

namespace vantrel {

WindowLocalisation UserFormTexts(int taal, int /*screenW*/, int /*screenH*/, Build build, const TextLookup& text) {
  WindowTextsBuilder t(taal, build, text);
  t.Caption("Label1", t.Stored(62));
  t.Caption("Label3", t.Stored(67));
  return t.Take();
}

}  // namespace vantrel
