#include "core/app_state.h"

namespace vantrel {

QString BuildName(Build build) { return QString::fromLatin1(ProfileOf(build).name); }

AppState::AppState(Build b) : build(b) {
  for (auto& lead : LeadBuffers) lead.fill(0);
  for (auto& lead : CompareLeadBuffers) lead.fill(0);
  RPeaks.fill(1);
}

AppState::~AppState() = default;

}  // namespace vantrel
