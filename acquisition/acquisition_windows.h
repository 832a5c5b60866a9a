#pragma once
// The windows of the recording subsystem, for a program's window registry.

#include "core/window_registry.h"

namespace vantrel {

void RegisterAcquisitionWindows(WindowRegistry& registry);

}  // namespace vantrel
