#include "analysis/analysis_windows.h"

namespace vantrel {

void RegisterAnalysisWindows(WindowRegistry& /*registry*/) {}

}  // namespace vantrel
