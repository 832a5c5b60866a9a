#pragma once
// The windows of the measurement and interpretation subsystem, for a
// program's window registry.

#include "core/window_registry.h"

namespace vantrel {

void RegisterAnalysisWindows(WindowRegistry& registry);

}  // namespace vantrel
