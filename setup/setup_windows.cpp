#include "setup/setup_windows.h"

namespace vantrel {

void RegisterSetupWindows(WindowRegistry& /*registry*/) {}

}  // namespace vantrel
