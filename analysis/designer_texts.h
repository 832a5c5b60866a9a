#pragma once
// The texts the statistics run gives its selection designer TDesignerForm
// (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// The clear button text 42, the cancel button text 155; placement kept.
WindowLocalisation DesignerFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
