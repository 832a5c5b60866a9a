#pragma once
// The texts and placement the program gives its window SetupForm before
// showing it (see core/window_texts.h).

#include "core/window_texts.h"

namespace vantrel {

// Setup window TSetupForm. Not placed. Vantrel16 labels Label6 with text 30
// and leaves PortGroup's layout caption; the others caption PortGroup 27.
WindowLocalisation SetupFormTexts(int taal, int screenW, int screenH, Build build, const TextLookup& text = {});

// The setup window's caption: its text 26 (without the "&") after five blanks
// as the opener localises it, after one blank once the full window is active
// (it localises itself again at each activation and language click; the
// compact window does not, and keeps the five).
enum class SetupCaptionMoment { Opened, Active };
QString SetupCaption(const QString& text26, SetupCaptionMoment moment);

}  // namespace vantrel
