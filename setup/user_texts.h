#pragma once
// The texts the user window TUserForm gives its labels when it is created
// (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Label1 text 62 ("Select"), Label3 text 67 ("Users: Name Firstname").
WindowLocalisation UserFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
