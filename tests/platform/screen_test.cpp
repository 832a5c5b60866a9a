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
