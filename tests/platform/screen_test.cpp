#include <QGuiApplication>

#include <gtest/gtest.h>

#include "platform/screen.h"

namespace vantrel {
namespace {

TEST(ScreenTest, TestSizeOverridesThePrimaryScreenUntilReset) {
  const int realWidth = ScreenWidth();
  const int realHeight = ScreenHeight();
  EXPECT_GT(realWidth, 0);
  SetScreenSizeForTests(1024, 768);
  EXPECT_EQ(ScreenWidth(), 1024);
  EXPECT_EQ(ScreenHeight(), 768);
  ResetScreenSize();
  EXPECT_EQ(ScreenWidth(), realWidth);
  EXPECT_EQ(ScreenHeight(), realHeight);
}

TEST(ScreenTest, BoundsFromTheScreenAreFittedIntoTheWorkArea) {
  const QRect area(0, 30, 1920, 1020);  // a panel of 30 pixels at the top, 30 at the bottom
  struct Case {
    QRect bounds;
    QRect fitted;
  };
  const Case cases[] = {
      {{0, 0, 1920, 1080}, {0, 30, 1920, 1020}},     // full screen: the whole work area
      {{1, 1, 1920, 1079}, {0, 30, 1920, 1020}},     // moved in, then cut
      {{0, 0, 1280, 810}, {0, 30, 1280, 810}},       // fits once moved below the panel
      {{1700, 900, 400, 300}, {1520, 750, 400, 300}},  // pushed back from the far edges
      {{100, 100, 766, 454}, {100, 100, 766, 454}},  // inside: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(FitIntoWorkArea(c.bounds, area), c.fitted) << c.bounds.x();
}

TEST(ScreenTest, WorkAreaIsTheTestScreenUnlessATestSetsOne) {
  SetScreenSizeForTests(1024, 768);
  EXPECT_EQ(WorkArea(), QRect(0, 0, 1024, 768));
  SetWorkAreaForTests(QRect(0, 0, 1024, 740));
  EXPECT_EQ(WorkArea(), QRect(0, 0, 1024, 740));
  ResetScreenSize();
  EXPECT_NE(WorkArea(), QRect(0, 0, 1024, 740));
}

TEST(ScreenTest, BusyCursorDoesNotNestAndScopesRestoreIt) {
  ASSERT_FALSE(BusyCursorShown());
  {
    BusyCursor outer;
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    {
      BusyCursor inner;
      EXPECT_TRUE(BusyCursorShown());
    }
    // The inner scope puts back what it found: still busy.
    EXPECT_TRUE(BusyCursorShown());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  }
  EXPECT_FALSE(BusyCursorShown());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  SetBusyCursor(true);
  SetBusyCursor(true);
  SetBusyCursor(false);  // one call restores, as the original's screen cursor
  EXPECT_FALSE(BusyCursorShown());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace vantrel
