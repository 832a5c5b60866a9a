#pragma once
// The placement and texts the program gives the comparator calibration
// TNewVergelijkForm (see core/window_texts.h): the comparator's button texts;
// its caption is not localised.

#include "core/window_texts.h"

namespace vantrel {

// Moved to (1, 1), size kept (its opener sizes it); the start and stop hints
// and the OK and Cancel captions of the comparator window.
WindowLocalisation NewVergelijkFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
