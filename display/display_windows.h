#pragma once
// The windows of the display subsystem, for a program's window registry.

#include "core/window_registry.h"

namespace vantrel {

void RegisterDisplayWindows(WindowRegistry& registry);

}  // namespace vantrel
