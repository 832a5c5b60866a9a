// The rules the window tests wait by: the watchdog ends a modal window that
// stood still, and only such a window, however slowly the machine runs the
// test; a window's driver ends with the test that set it.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "tests/platform/ui_test_support.h"

namespace vantrel {
namespace {

using std::chrono::milliseconds;

// A watchdog that ends a window still for five turns, 10 ms apart, and
// keeps what it says.
class WatchdogTest : public ::testing::Test {
 protected:
  static constexpr int kTick = 10;
  static constexpr int kStillTicks = 5;
  static constexpr int kRuleMs = kTick * kStillTicks;

  QStringList log;
  std::vector<std::string> reports;
  ModalWatchdog watchdog{{milliseconds(kTick), kStillTicks},
                         [this](const std::string& what) { reports.push_back(what); }};
};

TEST_F(WatchdogTest, AWindowLeftOpenIsEndedAndTheTestToldItHung) {
  LogForm form("left", log);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(form.ShowModal(), mrAbort);
  EXPECT_GE(clock.elapsed(), kRuleMs);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("stood still"), std::string::npos) << reports[0];

  // A message box of the toolkit too.
  reports.clear();
  QMessageBox box(QMessageBox::Information, QStringLiteral("Caption"), QStringLiteral("Text"), QMessageBox::Ok);
  box.exec();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("QMessageBox"), std::string::npos) << reports[0];
}

// Steps that take longer than the whole rule: the window never stood still.
TEST_F(WatchdogTest, AStepSlowerThanTheRuleNeverEndsAWindow) {
  struct Case {
    const char* what;
    // Drives `form`, which ShowModal has just shown, to its end.
    std::function<void(LogForm& form)> drive;
  };
  const Case cases[] = {
      {"the machine does not run the test for a while",
       [](LogForm& form) {
         QTimer::singleShot(0, &form, [&form] {
           std::this_thread::sleep_for(milliseconds(5 * kRuleMs));
           QTimer::singleShot(0, &form, [&form] { form.SetModalResult(mrOk); });
         });
       }},
      {"the user types into it, a key now and then",
       [](LogForm& form) {
         auto* keys = new QTimer(&form);
         auto pressed = std::make_shared<int>(0);
         QObject::connect(keys, &QTimer::timeout, &form, [&form, keys, pressed] {
           QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
           QCoreApplication::sendEvent(&form, &key);
           if (++*pressed == 20) {
             keys->stop();
             form.SetModalResult(mrOk);
           }
         });
         keys->start(kRuleMs / 2);
       }},
      {"a driver works in it, letting events run",
       [](LogForm&) {
         WhenShown<LogForm>([](LogForm& shown) {
           PumpWhileATimerTicks(kTick, 5 * kStillTicks);
           shown.SetModalResult(mrOk);
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogForm form("slow", log);
    form.onShow = [&] { c.drive(form); };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(reports.empty()) << reports.front();
    reports.clear();
  }
}

// The same window opened again and again for longer than the rule, each
// time ended by the test.
TEST_F(WatchdogTest, AWindowOpenedAgainIsWatchedAfresh) {
  LogForm form("again", log);
  form.onShow = [&] {
    QTimer::singleShot(kRuleMs / 3, &form, [&form] { form.SetModalResult(mrOk); });
  };
  for (int i = 0; i < 10; ++i) EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// What WhenShown set up ends with the test: a window of a later test is not
// acted on.
TEST(WhenShownTest, ItsDriverEndsWithTheTest) {
  QStringList log;
  bool acted = false;
  WhenShown<LogForm>([&](LogForm& form) {
    acted = true;
    form.SetModalResult(mrOk);
  });
  EndTestScope();
  LogForm form("later", log);
  QTimer::singleShot(0, &form, [&] {
    PumpWhileATimerTicks(5, 3);
    form.SetModalResult(mrCancel);
  });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_FALSE(acted);
}

}  // namespace
}  // namespace vantrel
