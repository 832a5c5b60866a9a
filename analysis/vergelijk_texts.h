#pragma once
// The texts and placement the program gives its window VergelijkForm before
// showing it (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Comparator TVergelijkForm: moved to (1, 1), size kept (its opener sizes it).
WindowLocalisation VergelijkFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
