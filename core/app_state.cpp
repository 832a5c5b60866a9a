#include "core/app_state.h"

namespace vantrel {

QString BuildName(Build build) {
  switch (build) {
    case Build::Vantrel32: return QStringLiteral("Vantrel32");
    case Build::Vantrel32N: return QStringLiteral("Vantrel32N");
    case Build::Vantrel16: return QStringLiteral("Vantrel16");
  }
  return {};
}

AppState::AppState(Build b) : build(b) {
  for (auto& lead : LeadBuffers) lead.fill(0);
  for (auto& lead : CompareLeadBuffers) lead.fill(0);
  RPeaks.fill(1);
}

AppState::~AppState() = default;

}  // namespace vantrel
