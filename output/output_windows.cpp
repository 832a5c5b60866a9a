#include "output/output_windows.h"

namespace vantrel {

void RegisterOutputWindows(WindowRegistry& /*registry*/) {}

}  // namespace vantrel
