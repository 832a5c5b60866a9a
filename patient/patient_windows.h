#pragma once
// The patient and interface windows, for a program's window registry.

#include "core/window_registry.h"

namespace vantrel {

void RegisterPatientWindows(WindowRegistry& registry);

}  // namespace vantrel
