#pragma once
// The texts of the statistics walk's window TStatisticsForm (see
// core/window_texts.h): the words of the main menu's Statistics menu.

#include "core/window_texts.h"

namespace vantrel {

WindowLocalisation StatisticsFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

}  // namespace vantrel
