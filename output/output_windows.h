#pragma once
// The windows of the output subsystem, for a program's window registry.

#include "core/window_registry.h"

namespace vantrel {

void RegisterOutputWindows(WindowRegistry& registry);

}  // namespace vantrel
