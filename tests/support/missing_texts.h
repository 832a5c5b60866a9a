#pragma once
// The text numbers each language of a program's string table goes without:
// the only ids that may read empty where some language has the number.

#include <set>

#include "core/program_profile.h"

namespace vantrel::testing {

// True when id (1000 × Taal + n) is a number that language lacks in the
// table of `build`. 126 is among them in three languages, yet the battery
// warning is kept in all four.
inline bool MayReadEmpty(Build build, int id) {
  static const std::set<int> shared = {
      1126, 1127, 1144,
      2078, 2112, 2113, 2124, 2136, 2137, 2144, 2145, 2146, 2211, 2212, 2215, 2264, 2266, 2269,
      3061, 3078, 3126, 3127, 3128, 3129, 3136, 3137, 3144, 3145, 3146, 3211, 3212, 3215, 3264, 3267, 3269,
      4064, 4112, 4126, 4127, 4211, 4212, 4215, 4218,
  };
  // The parallel-port program has no text for these, and has 112, 113, 211
  // and 212 where the shared table has not.
  static const std::set<int> parallelLacks = {2143, 3060, 3062, 3067, 3081, 3082, 3143};
  static const std::set<int> parallelHas = {2112, 2113, 2211, 2212, 3211, 3212, 4112, 4211, 4212};
  if (build == Build::Vantrel16) {
    if (parallelLacks.count(id)) return true;
    if (parallelHas.count(id)) return false;
  }
  return shared.count(id) > 0;
}

}  // namespace vantrel::testing
