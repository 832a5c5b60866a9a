/*
 * Checks ReentryGuard and Timer. A guarded call made while the same guard is already running is
 * dropped and counted. Timer gives its OnTimer handler the same protection, whether the handler is
 * run by Fire or by a tick that arrives while messages are pumped. The tests cover ticking and
 * stopping, a zero interval, a handler that pumps messages or calls Fire, a handler that throws,
 * and a handler that destroys its own timer.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/message_pump.h"
#include "platform/timer.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

TEST(ReentryGuardTest, NestedCallIsDroppedAndLaterCallsRun) {
  ReentryGuard guard;
  int runs = 0;
  bool nestedRan = true;
  EXPECT_TRUE(guard.Run([&] {
    ++runs;
    nestedRan = guard.Run([&] { ++runs; });
  }));
  EXPECT_FALSE(nestedRan);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(guard.Dropped(), 1);
  // The exception leaves Run without leaving the guard busy, so the next call still runs.
  EXPECT_THROW(guard.Run([] { throw RangeError("x"); }), RangeError);
  EXPECT_FALSE(guard.Busy());
  EXPECT_TRUE(guard.Run([&] { ++runs; }));
  EXPECT_EQ(runs, 2);
}

TEST(TimerTest, FireRunsTheHandlerAndARunningTimerTicks) {
  Timer timer;
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  EXPECT_FALSE(timer.Enabled());
  // Fire runs the handler even while the timer is disabled.
  EXPECT_TRUE(timer.Fire());
  EXPECT_EQ(ticks, 1);

  timer.SetInterval(5);
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  // A handler that switches its timer off gets no further tick.
  timer.OnTimer = [&] {
    ++ticks;
    timer.SetEnabled(false);
  };
  const int before = ticks;
  ASSERT_TRUE(PumpUntil([&] { return ticks > before; }));
  // The extra pumping gives any further tick time to arrive, so the count proves that none came.
  PumpWhileATimerTicks(5, 3);
  EXPECT_EQ(ticks, before + 1);
}

TEST(TimerTest, ZeroIntervalNeverTicks) {
  Timer timer;
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  timer.SetInterval(0);
  timer.SetEnabled(true);
  PumpWhileATimerTicks(1, 3);
  EXPECT_EQ(ticks, 0);
}

TEST(TimerTest, HandlerThatPumpsMessagesIsNotReentered) {
  Timer timer;
  int depth = 0;
  int maxDepth = 0;
  int runs = 0;
  timer.SetInterval(2);
  timer.OnTimer = [&] {
    ++runs;
    maxDepth = std::max(maxDepth, ++depth);
    // Only the first run pumps, long enough for ticks to fall due while it is still inside. A
    // maxDepth of one shows that none of them entered the handler, and runs reaching three shows
    // that ticking resumed.
    if (runs == 1) {
      // Pump for a while, long enough for several ticks to fall due.
      for (int i = 0; i < 20; ++i) {
        Sleep(3);
        ProcessMessages();
      }
    }
    --depth;
  };
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return runs >= 3; }));
  timer.SetEnabled(false);
  EXPECT_EQ(maxDepth, 1);
}

TEST(TimerTest, DirectFireInsideTheHandlerIsDropped) {
  Timer timer;
  int runs = 0;
  bool nested = true;
  timer.OnTimer = [&] {
    ++runs;
    if (runs == 1) nested = timer.Fire();
  };
  EXPECT_TRUE(timer.Fire());
  EXPECT_FALSE(nested);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(timer.Fire());
  EXPECT_EQ(runs, 2);
}

TEST(TimerTest, ErrorInTheHandlerIsShownAndTheNextTickRuns) {
  ScopedScriptedDialogs dialogs;
  Timer timer;
  int runs = 0;
  timer.OnTimer = [&] {
    if (++runs == 1) throw ConvertError("'abc' is not a valid integer value");
  };
  // Fire still returns true after the handler threw; the message goes to the scripted dialogs
  // instead.
  EXPECT_TRUE(timer.Fire());
  EXPECT_TRUE(timer.Fire());
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dialogs->Messages(), QStringList({"'abc' is not a valid integer value"}));
}

TEST(TimerTest, HandlerMayDestroyItsOwnTimer) {
  auto timer = std::make_unique<Timer>();
  int runs = 0;
  timer->OnTimer = [&] {
    ++runs;
    timer.reset();
  };
  timer->SetInterval(1);
  timer->SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return runs > 0; }));
  // The timer was destroyed inside its own handler and no second run followed.
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(timer, nullptr);
}

}  // namespace
}  // namespace vantrel
