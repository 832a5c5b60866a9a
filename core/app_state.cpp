/*
 * Builds the state and its name helpers: the state owns its settings and window registry and
 * exposes them as references, and it looks its profile up from the build on each call.
 */
#include "core/app_state.h"

#include "core/program_profile.h"
#include "core/settings.h"
#include "core/window_registry.h"

namespace vantrel {

QString BuildName(Build build) { return QString::fromLatin1(ProfileOf(build).name); }

QString LeadShortName(int lead) {
  static const char* const kNames[] = {"D1", "D2", "D3", "AVR", "AVL", "AVF",
                                       "V1", "V2", "V3", "V4", "V5", "V6"};
  if (lead < 1 || lead > 12) return QString();
  return QString::fromLatin1(kNames[lead - 1]);
}

// The owned objects are declared before the references windows and settings, so they exist by the
// time the references bind.
AppState::AppState(Build b)
    : build(b),
      ownedSettings_(std::make_unique<Settings>()),
      ownedWindows_(std::make_unique<WindowRegistry>()),
      windows(*ownedWindows_),
      settings(*ownedSettings_) {
  for (auto& lead : LeadBuffers) lead.fill(0);
  for (auto& lead : CompareLeadBuffers) lead.fill(0);
  // Every entry is 1, which BeatsToAverage skips, until detection fills the list.
  RPeaks.fill(1);
}

AppState::~AppState() = default;

const ProgramProfile& AppState::Profile() const { return ProfileOf(build); }

}  // namespace vantrel
