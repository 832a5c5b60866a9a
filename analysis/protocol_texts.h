#pragma once
// The texts and placement the program gives its window ProtocolForm before
// showing it (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Protocol window TProtocolForm. Not placed (its opener sizes it).
WindowLocalisation ProtocolFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
