#include "analysis/new_vergelijk_texts.h"

#include <algorithm>

#include "analysis/vergelijk_texts.h"

namespace vantrel {

WindowLocalisation NewVergelijkFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text) {
  // The comparator window's table without what the calibration lacks: its
  // caption stays as designed, and it has no conclusion label.
  WindowLocalisation t = VergelijkFormTexts(taal, screenW, screenH, build, text);
  t.caption.reset();
  std::erase_if(t.entries, [](const LocalisedEntry& e) { return e.control == QLatin1String("Label1"); });
  return t;
}

}  // namespace vantrel
