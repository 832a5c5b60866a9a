#include "platform/parallel_port.h"

#include <unistd.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

TEST(ParallelPortTest, ComportAndBaseAddressNameThePort) {
  struct Case {
    int comport;
    int base;
    int lpt;
  };
  const Case cases[] = {{21, 0x378, 1}, {22, 0x278, 2}, {23, 0x3BC, 3}, {24, 0x378, 1}, {1, 0x378, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ParallelPortBase(c.comport), c.base) << c.comport;
    EXPECT_EQ(LptNumberOfBase(c.base), c.lpt) << c.comport;
  }
  EXPECT_EQ(LptNumberOfBase(0x3F8), 0);
}

TEST(ParallelPortTest, ALinkInThePrefixNamesTheDeviceElseTheKernelPort) {
  testing::TempPrefix prefix;
  EXPECT_EQ(LptDevicePath(1), "/dev/parport0");
  EXPECT_EQ(LptDevicePath(3), "/dev/parport2");
  ASSERT_TRUE(QDir().mkpath(prefix.Path() + "/dosdevices"));
  ASSERT_TRUE(QFile::link("/dev/parport7", prefix.Path() + "/dosdevices/lpt2"));
  // A dangling link still names the device: opening it then says it is missing.
  EXPECT_EQ(LptDevicePath(2), prefix.Path() + "/dosdevices/lpt2");
  EXPECT_EQ(LptDevicePath(1), "/dev/parport0");
}

// What a port that cannot be used says: the port, the device and the reason.
TEST(ParallelPortTest, APortThatCannotBeOpenedSaysWhichAndWhy) {
  testing::TempPrefix prefix;
  const QString missing = prefix.Path() + "/no-such-device";
  try {
    PpdevParallelPort port("LPT2", missing);
    FAIL() << "opened";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("LPT2")) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(missing)) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("does not exist")) << e.Message().toStdString();
  }

  // A file that is no parallel port is refused when it is claimed.
  const QString plain = prefix.WriteFile("plain", "x");
  try {
    PpdevParallelPort port("LPT1", plain);
    FAIL() << "opened";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("not a parallel-port device")) << e.Message().toStdString();
  }

  // Without permission the message points at the group (root may open anything).
  if (::geteuid() != 0) {
    ASSERT_TRUE(QFile::setPermissions(plain, QFileDevice::Permissions()));
    try {
      PpdevParallelPort port("LPT1", plain);
      FAIL() << "opened";
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains("no permission")) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("lp")) << e.Message().toStdString();
    }
  }
}

TEST(ParallelPortTest, AnAddressOfNoPrinterPortIsRefused) {
  try {
    OpenParallelPort(0x3F8);
    FAIL() << "opened";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("$3F8")) << e.Message().toStdString();
  }
}

}  // namespace
}  // namespace vantrel
