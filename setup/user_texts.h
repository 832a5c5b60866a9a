#pragma once
// The texts the user window TUserForm gives its labels when it is created
// (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Label1 text 62 ("Select"), Label3 text 67 ("Users: Name Firstname"); in a
// program whose dialogs are worded by the program (Vantrel16) its own words
// for Taal 1 to 4 and nothing for any other.
WindowLocalisation UserFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
