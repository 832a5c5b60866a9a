/*
 * Tests the serial layer the recording window uses. COM names and driver settings are resolved to
 * device paths, with a dosdevices link under VANTREL_PREFIX taking precedence. Baud rate and
 * parity are mapped from settings, and applied to a termios configuration. TermiosSerialPort must
 * refuse devices that are not serial ports and be driven against a RecorderSimulator on a
 * pseudo-terminal. PrefixDir points the prefix at a fresh temporary directory for each test and
 * restores the previous value afterwards. QuietRecorder gives a simulator that stays silent until
 * the host writes 'A'.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/support/recorder_simulator.h"
#include "tests/support/hang_guard.h"

namespace vantrel {
namespace {

class PrefixDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // The previous value is saved so TearDown can put it back for the tests that follow.
    old_ = qgetenv("VANTREL_PREFIX");
    qputenv("VANTREL_PREFIX", dir_.path().toLocal8Bit());
  }
  void TearDown() override { qputenv("VANTREL_PREFIX", old_); }
  QTemporaryDir dir_;
  QByteArray old_;
};

// A recorder on a pseudo-terminal that sends nothing until told to.
std::unique_ptr<RecorderSimulator> QuietRecorder(int generation = 1) {
  RecorderSimulatorOptions o;
  o.generation = generation;
  // A silence fault after zero frames, lifted by the command 'A', so nothing arrives unrequested.
  o.faults.push_back({RecorderFault::Silence, 0, 0, 'A'});
  auto sim = std::make_unique<RecorderSimulator>(std::make_shared<SyntheticRecorderSource>(), o);
  sim->Start();
  return sim;
}

using SerialDeviceNames = PrefixDir;

TEST_F(SerialDeviceNames, MapComNamesAndHostPaths) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"COM1", "/dev/ttyS0"},        {"com3", "/dev/ttyS2"},
      {"\\\\.\\COM12", "/dev/ttyS11"}, {"COM7 ", "/dev/ttyS6"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"COM0", ""},
      {"LPT1", ""},                    {"COM1;rm", ""},
      {"../dev/ttyS0", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SerialDevicePath(QString::fromLatin1(c.name)), QString::fromLatin1(c.path)) << c.name;
}

TEST_F(SerialDeviceNames, ADosdevicesLinkTakesPrecedence) {
  ASSERT_TRUE(QDir(dir_.path()).mkpath("dosdevices"));
  const QString link = dir_.path() + "/dosdevices/com3";
  // ComDevicePath returns the link itself, not its target.
  ASSERT_TRUE(QFile::link("/dev/ttyUSB7", link));  // dangling is fine: the link is what counts
  EXPECT_EQ(ComDevicePath(3), link);
  EXPECT_EQ(ComDevicePath(4), "/dev/ttyS3");
  EXPECT_EQ(SerialDevicePath("\\\\.\\COM3"), link);
  // ComPortExists follows the link and accepts only a character device. A dangling link, a folder
  // and port 0 are all rejected.
  EXPECT_FALSE(ComPortExists(3));  // the link leads nowhere
  ASSERT_TRUE(QFile::link("/dev/null", dir_.path() + "/dosdevices/com5"));
  EXPECT_TRUE(ComPortExists(5));   // a character device
  ASSERT_TRUE(QFile::link(dir_.path(), dir_.path() + "/dosdevices/com6"));
  EXPECT_FALSE(ComPortExists(6));  // a folder
  EXPECT_FALSE(ComPortExists(0));
}

TEST_F(SerialDeviceNames, TheDriverSettingWinsUnlessBlank) {
  // A blank setting falls back to the port number, so 2 gives /dev/ttyS1. A name that maps to
  // nothing throws InOutError, whose message contains that name.
  EXPECT_EQ(ResolveSerialDevice(" ", 2), "/dev/ttyS1");
  EXPECT_EQ(ResolveSerialDevice("", 5), "/dev/ttyS4");
  EXPECT_EQ(ResolveSerialDevice("COM7 ", 2), "/dev/ttyS6");
  EXPECT_EQ(ResolveSerialDevice("/dev/ttyACM0", 2), "/dev/ttyACM0");
  try {
    ResolveSerialDevice("printer", 2);
    FAIL() << "no error";
  } catch (const InOutError& e) {
    EXPECT_TRUE(e.Message().contains("printer"));
  }
}

TEST(SerialLineSettings, BaudRateAndParityFromTheSettings) {
  // Only 57600 and 115200 are kept, so 9600 becomes 115200. Parity settings 0, 1 and 2 map to
  // None, Space and Keep; any other value gives None.
  EXPECT_EQ(SerialBaudRate(57600), 57600);
  EXPECT_EQ(SerialBaudRate(115200), 115200);
  EXPECT_EQ(SerialBaudRate(9600), 115200);
  EXPECT_EQ(SerialParityFromSetting(0), SerialParity::None);
  EXPECT_EQ(SerialParityFromSetting(1), SerialParity::Space);
  EXPECT_EQ(SerialParityFromSetting(2), SerialParity::Keep);
  EXPECT_EQ(SerialParityFromSetting(7), SerialParity::None);
}

// Each refusal's message must contain both the path and the reason, and the port must stay closed.
// /dev/null is a character device, but not a serial one.
TEST(SerialPortOpen, RefusesWhatIsNotASerialPortWithPathAndReason) {
  QTemporaryDir dir;
  const QString plainFile = dir.path() + "/not-a-port";
  {
    QFile f(plainFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  struct Case {
    QString device;
    const char* reason;
  };
  const Case cases[] = {
      {dir.path() + "/ttyMissing", "No such file or directory"},
      {plainFile, "not a character device"},
      {dir.path(), "Is a directory"},
      {"/dev/null", "not a serial port"},
  };
  for (const Case& c : cases) {
    TermiosSerialPort port;
    try {
      port.Open({c.device, 115200, SerialParity::None});
      FAIL() << "opened " << c.device.toStdString();
    } catch (const InOutError& e) {
      EXPECT_TRUE(e.Message().contains(c.device)) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(c.reason)) << e.Message().toStdString();
    }
    EXPECT_FALSE(port.IsOpen());
  }
}

TEST(SerialLineSettings, TerminalConfiguration) {
  struct Case {
    int baud;
    SerialParity parity;
    tcflag_t deviceParity;  // in the configuration before
    tcflag_t expectedParity;
    speed_t speed;
  };
  const Case cases[] = {
      {57600, SerialParity::None, PARENB | PARODD, 0, B57600},
      {115200, SerialParity::Space, 0, PARENB | CMSPAR, B115200},
      {115200, SerialParity::Space, PARENB | PARODD, PARENB | CMSPAR, B115200},
      {115200, SerialParity::Keep, PARENB | PARODD, PARENB | PARODD, B115200},
      {115200, SerialParity::Keep, PARENB | CMSPAR, PARENB | CMSPAR, B115200},
      {115200, SerialParity::Keep, 0, 0, B115200},
  };
  for (const Case& c : cases) {
    termios tio {};
    // The starting configuration sets everything the function must clear: seven bits, two stop
    // bits, hardware and software flow control, CR translation, parity checking, canonical input
    // and echo.
    tio.c_cflag = CS7 | CSTOPB | CRTSCTS | c.deviceParity;
    tio.c_iflag = IXON | IXOFF | ICRNL | INPCK;
    tio.c_lflag = ICANON | ECHO;
    ApplyLineSettings(tio, c.baud, c.parity);
    // None clears all parity bits, and Space sets PARENB | CMSPAR while dropping PARODD. Keep
    // leaves whatever parity the device already had.
    EXPECT_EQ(tio.c_cflag & (PARENB | PARODD | CMSPAR), c.expectedParity);
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_cflag & (CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | INPCK), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(::cfgetispeed(&tio), c.speed);
    EXPECT_EQ(::cfgetospeed(&tio), c.speed);
  }
}

TEST(SerialPortOpen, ConfiguresTheDevice) {
  // A pseudo-terminal keeps no parity bit, so only the rest is seen here.
  auto sim = QuietRecorder();
  const QByteArray path = sim->SlaveDevicePath().toLocal8Bit();
  for (int baud : {57600, 115200}) {
    TermiosSerialPort port;
    port.Open({sim->SlaveDevicePath(), baud, SerialParity::Space});
    EXPECT_TRUE(port.IsOpen());
    // A second descriptor reads back the settings the open applied. O_NOCTTY keeps the
    // pseudo-terminal from becoming the test's controlling terminal.
    const int probe = ::open(path.constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    termios tio {};
    ASSERT_EQ(::tcgetattr(probe, &tio), 0);
    ::close(probe);
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(::cfgetispeed(&tio), baud == 57600 ? speed_t(B57600) : speed_t(B115200));
    port.Close();
    EXPECT_FALSE(port.IsOpen());
  }
}

// A recorder that sent one frame before the port was opened. The open must discard that frame, so
// the first bytes read belong to the frame requested afterwards.
TEST(SerialPortOpen, WhatTheRecorderSentBeforeTheOpenIsDiscarded) {
  // A recorder switched on before the program opened its port: it sent one
  // frame, then waits for "A".
  RecorderSimulatorOptions o;
  o.generation = 2;
  o.startOnPortOpen = false;
  o.faults.push_back({RecorderFault::Silence, 1, 0, 'A'});
  RecorderSimulator sim(std::make_shared<SyntheticRecorderSource>(), o);
  sim.Start();
  // The test waits until the simulator has finished sending, so the frame is certainly queued
  // before the open.
  ASSERT_TRUE(testing::WaitFor([&] { return sim.Quiet(); }, "the recorder to go quiet"));
  ASSERT_EQ(sim.BytesSent(), FrameBytes(2));

  TermiosSerialPort port;
  port.Open({sim.SlaveDevicePath(), 115200, SerialParity::None});
  uint8_t b = 0;
  // Nothing is left after the open: the earlier frame was dropped.
  EXPECT_FALSE(port.ReadByte(b, 100));
  // What comes after the open is read from its first byte on.
  ASSERT_TRUE(port.WriteString("A"));
  std::vector<uint8_t> received;
  for (int i = 0; i < FrameBytes(2); ++i) {
    ASSERT_TRUE(port.ReadByte(b, testing::kHungAfterMs)) << port.ErrorText().toStdString();
    received.push_back(b);
  }
  const std::vector<SentFrame> sent = sim.IntactFrames();
  ASSERT_GE(sent.size(), 2u);
  // The bytes read are the second intact frame, the one sent after 'A'.
  EXPECT_EQ(received, EncodeRecorderFrame(2, sent[1].frame));
}

TEST(SerialPortIo, AReadWithNothingComingEndsWithTimeout) {
  auto sim = QuietRecorder();
  TermiosSerialPort port;
  port.Open({sim->SlaveDevicePath(), 115200, SerialParity::None});
  uint8_t b = 0;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(port.ReadByte(b, 80));
  // The read must really wait; the lower bound of 70 leaves 10 ms of slack on the 80 ms timeout.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(70));  // it waited
  EXPECT_EQ(port.ErrorText(), "Timeout");
}

TEST(SerialPortIo, WritesReachTheRecorderAndItsAnswerComesBack) {
  auto sim = QuietRecorder(2);
  TermiosSerialPort port;
  port.Open({sim->SlaveDevicePath(), 115200, SerialParity::None});
  EXPECT_TRUE(port.WriteString("A"));  // ends the recorder's silence
  uint8_t b = 0;
  ASSERT_TRUE(port.ReadByte(b, testing::kHungAfterMs)) << port.ErrorText().toStdString();
  // The first byte of the answer is a generation-2 frame start, and the simulator logged exactly
  // one command.
  EXPECT_EQ(b, kFrameStartGen2);
  EXPECT_EQ(sim->Commands(), "A");
}

TEST(SerialPortIo, AnUnpluggedRecorderFailsTheReadWithTheDevice) {
  auto sim = QuietRecorder();
  TermiosSerialPort port;
  port.Open({sim->SlaveDevicePath(), 115200, SerialParity::None});
  // Stopping the simulator removes the far end of the terminal under the open port.
  sim->Stop();
  uint8_t b = 0;
  // Given till the test hung: a read that waited for the time-out instead
  // would end with the time-out text.
  EXPECT_FALSE(port.ReadByte(b, testing::kHungAfterMs));
  // The error text begins with the device path, which distinguishes a device failure from the
  // timeout text.
  EXPECT_TRUE(port.ErrorText().startsWith(sim->SlaveDevicePath())) << port.ErrorText().toStdString();
  EXPECT_NE(port.ErrorText(), "Timeout");
  port.Close();
  // After Close, reads fail immediately.
  EXPECT_FALSE(port.ReadByte(b, 10));
}

TEST(SerialPortIo, TheInputBufferHoldsTheStreamWhileTheReaderIsBusy) {
  // The recorder streams as fast as the terminal takes it while nobody reads
  // (the user interface drawing); the buffer fills and then holds the stream
  // back in the device instead of dropping bytes.
  RecorderSimulatorOptions o;
  o.generation = 0;
  RecorderSimulator sim(std::make_shared<SyntheticRecorderSource>(), o);
  sim.Start();
  TermiosSerialPort port;
  port.Open({sim.SlaveDevicePath(), 115200, SerialParity::None});
  // The port fills to its buffer size while nothing is read.
  testing::WaitFor([&] { return port.Available() >= TermiosSerialPort::kInputBufferBytes; }, "a full input buffer",
                   std::chrono::milliseconds(5));
  // The buffer holds exactly its capacity and no more.
  EXPECT_EQ(port.Available(), TermiosSerialPort::kInputBufferBytes);
  // Everything read back is the stream byte for byte, across the full buffer.
  RecorderStream reference(std::make_shared<SyntheticRecorderSource>(), o);
  const size_t total = TermiosSerialPort::kInputBufferBytes + 50000;
  // One frame more than the integer quotient, so the partial last frame is included.
  const std::vector<uint8_t> expected = reference.NextFrames(int64_t(total / kFrameBytesGen0 + 1));
  for (size_t i = 0; i < total; ++i) {
    uint8_t b = 0;
    ASSERT_TRUE(port.ReadByte(b, testing::kHungAfterMs)) << "byte " << i << ": " << port.ErrorText().toStdString();
    ASSERT_EQ(b, expected[i]) << "byte " << i;
  }
}

}  // namespace
}  // namespace vantrel
