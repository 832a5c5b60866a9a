#pragma once
// The texts and placement the program gives its window OpnameForm before
// showing it (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Serial recording window TOpnameForm: (1, 1), W × H − 1. Vantrel16 words
// RadioGroup1's hint per language itself (no hint set for another Taal).
WindowLocalisation OpnameFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
