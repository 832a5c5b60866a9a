#pragma once
// The placement the program gives the comparator calibration TNewVergelijkForm
// (see core/window_texts.h). Its texts are not localised.

#include "core/window_texts.h"

namespace vantrel {

// Moved to (1, 1), size kept (its opener sizes it).
WindowLocalisation NewVergelijkFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
