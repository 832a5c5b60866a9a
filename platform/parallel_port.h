#pragma once
// The printer port as the parallel-port recorder uses it: write the data
// register, read the status register. The real port goes through the Linux
// ppdev driver (/dev/parportN, claimed while open); tests and the simulated
// recorder put their own port in place through SetParallelPortOpener.
//
//   std::unique_ptr<ParallelPort> port = OpenParallelPort(ParallelPortBase(comport));
//   port->WriteData(0x30 + channel);
//   uint8_t s = port->ReadStatus();

#include <cstdint>
#include <functional>
#include <memory>

#include <QString>

namespace vantrel {

class ParallelPort {
 public:
  virtual ~ParallelPort() = default;
  // Puts the byte on the data lines at once; the register keeps it.
  virtual void WriteData(uint8_t value) = 0;
  // The status register as the port reads it now (bit 7, Busy, comes
  // inverted by the port hardware).
  virtual uint8_t ReadStatus() = 0;
  // The port and its device, for messages ("LPT1 (/dev/parport0)").
  virtual QString Name() const = 0;
};

// The I/O base addresses of LPT1..LPT3 and the port a setting "Comport" names:
// 22 is LPT2 ($278), 23 LPT3 ($3BC), anything else LPT1 ($378).
inline constexpr int kLpt1Base = 0x378;
inline constexpr int kLpt2Base = 0x278;
inline constexpr int kLpt3Base = 0x3BC;
int ParallelPortBase(int comport);
// 1, 2 or 3 for the three bases; 0 for any other address.
int LptNumberOfBase(int base);

// Where a link names the device of LPTn: <prefix>/dosdevices/lptN.
QString LptLinkPath(int n);
// The device of LPTn: the link when it exists, else /dev/parport<n-1>.
QString LptDevicePath(int n);

// A port over ppdev. Claims the port when it opens (so no other driver such as
// lp writes to it meanwhile) and releases it when it is destroyed.
class PpdevParallelPort : public ParallelPort {
 public:
  // Throws InOutError naming the port, the device and the reason: the device
  // is missing, the user may not open it (the lp group), or another driver
  // holds the port.
  PpdevParallelPort(const QString& portName, const QString& device);
  ~PpdevParallelPort() override;
  PpdevParallelPort(const PpdevParallelPort&) = delete;
  PpdevParallelPort& operator=(const PpdevParallelPort&) = delete;

  void WriteData(uint8_t value) override;
  uint8_t ReadStatus() override;
  QString Name() const override { return name_; }

 private:
  int fd_ = -1;
  QString name_;
};

// Opens the port at an I/O base address (one of the three above). Throws
// InOutError when it cannot be opened.
using ParallelPortOpener = std::function<std::unique_ptr<ParallelPort>(int base)>;
std::unique_ptr<ParallelPort> OpenParallelPort(int base);
// Puts `opener` in place of the ppdev port (nullptr: ppdev again); returns
// the one it replaces.
ParallelPortOpener SetParallelPortOpener(ParallelPortOpener opener);

}  // namespace vantrel
