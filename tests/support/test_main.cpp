#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "acquisition/frame_decoders.h"
#include "platform/folder_lock.h"
#include "platform/qt_services.h"
#include "tests/platform/ui_test_support.h"

namespace {

// What lives as long as a test goes when it ends.
class EndOfTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { vantrel::EndTestScope(); }
};

}  // namespace

// Every test binary runs with an offscreen Qt application so windows can be
// created, shown and drawn without a display, and with the watchdog that
// ends a modal window a broken test left open. What a program waits for from
// another, it waits for until it comes, however long a loaded machine keeps
// the other at it: a change for another program's lock on its folder (a test
// where one keeps the lock says so: testing::ScopedLockWait), a read for the
// simulated recorder's next byte (a test of a silent recorder sets a short
// wait once it is silent).
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vantrel::InstallQtPlatformServices();
  vantrel::SetLockWaitForTests(vantrel::testing::kHungAfter);
  vantrel::SetRecorderByteTimeoutForTests(vantrel::testing::kHungAfterMs);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest);
  const vantrel::ModalWatchdog watchdog;
  return RUN_ALL_TESTS();
}
