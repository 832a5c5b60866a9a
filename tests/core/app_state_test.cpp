/*
 * Checks what an AppState holds right after construction: the build it was given, all reference
 * points unset at 1, view mode 20 and double-peak value 1.
 */
#include "core/app_state.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(AppState, StartsWithUnsetReferencePointsAndTheProgramValue) {
  AppState state(Build::Vantrel16);
  EXPECT_EQ(state.build, Build::Vantrel16);
  for (int v : state.EcgHeader.RefPoints) EXPECT_EQ(v, 1);
  for (int v : state.CurrentRefPoints) EXPECT_EQ(v, 1);
  EXPECT_EQ(state.ViewMode, 20);
  EXPECT_EQ(state.DoublePeakValue, 1);
  EXPECT_EQ(BuildName(Build::Vantrel32N), "Vantrel32N");
}

}  // namespace
}  // namespace vantrel
