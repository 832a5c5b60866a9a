#pragma once
// The texts and placement the program gives its window ViewForm before
// showing it (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Viewer TViewForm. Not placed. The menu items Ref2, Print1 and Quit1 (the
// sixth, seventh and tenth top-level items) get texts 14, 18, 3 except in
// Vantrel16, whose viewer has its own smaller menu.
WindowLocalisation ViewFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
