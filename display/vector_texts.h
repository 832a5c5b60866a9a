#pragma once
// The texts and placement the program gives its window VectorForm before
// showing it (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Vector-loop window TVectorForm: (1, 1), W − 1 × H − 1.
WindowLocalisation VectorFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
