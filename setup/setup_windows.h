#pragma once
// The windows of the setup subsystem, for a program's window registry.

#include "core/window_registry.h"

namespace vantrel {

void RegisterSetupWindows(WindowRegistry& registry);

}  // namespace vantrel
