#pragma once
// The texts and placement the program gives its window ReferentieForm before
// showing it (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Reference-point editor TReferentieForm: (1, 1), W − 1 × H − 1.
WindowLocalisation ReferentieFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
