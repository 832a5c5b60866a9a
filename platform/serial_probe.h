#pragma once
// Which serial ports this machine has, asked the way the programs ask the
// system for a port's default configuration: "is there a COMn?". COMn is the
// device ComDevicePath(n) names (a <prefix>/dosdevices/comN link, else
// /dev/ttyS<n-1>); it exists when that is a character device the kernel has
// hardware behind. The kernel creates /dev/ttyS0.. whether or not a UART
// answers there, so the device node alone proves nothing: sysfs says whether
// the driver found one.
//
// USB serial adapters (/dev/ttyUSB*, /dev/ttyACM*) have no COM number of
// their own; LinkUsbAdapters gives each one a free number by making its
// dosdevices link, so the dialogs offer it and the recording window opens it
// like any COM port.

#include <vector>

#include <QString>

namespace vantrel {

struct SerialAdapter {
  QString name;        // kernel name: "ttyUSB0"
  QString devicePath;  // "/dev/ttyUSB0"
  // The name that stays the same when the adapter is plugged in again, or
  // into another socket (/dev/serial/by-id/...); devicePath when there is none.
  QString stablePath;
  bool operator==(const SerialAdapter&) const = default;
};

class SerialPortProbe {
 public:
  virtual ~SerialPortProbe() = default;
  // Whether the system knows port COMn (n from 1).
  virtual bool PortPresent(int n) const = 0;
  // The USB serial adapters plugged in now, in name order (ttyACM0,
  // ttyUSB0, ttyUSB1, ..., ttyUSB10).
  virtual std::vector<SerialAdapter> UsbAdapters() const = 0;
};

// The real probe over sysfs. The folders are parameters so tests can hand it
// a tree of their own.
class SysfsSerialPortProbe : public SerialPortProbe {
 public:
  explicit SysfsSerialPortProbe(QString sysClassTty = QStringLiteral("/sys/class/tty"),
                                QString devDir = QStringLiteral("/dev"));
  bool PortPresent(int n) const override;
  std::vector<SerialAdapter> UsbAdapters() const override;
  // Whether a host path (links followed) is a character device with
  // hardware behind it: a serial port whose sysfs entry reports UART type 0
  // has none. A device sysfs does not list under its class (a
  // pseudo-terminal, say) counts as present.
  bool DevicePresent(const QString& hostPath) const;

 private:
  QString sysClassTty_;
  QString devDir_;
};

// A test double: the ports and adapters it is told.
class ScriptedSerialPortProbe : public SerialPortProbe {
 public:
  std::vector<int> presentPorts;
  std::vector<SerialAdapter> adapters;
  bool PortPresent(int n) const override;
  std::vector<SerialAdapter> UsbAdapters() const override { return adapters; }
};

// The process-wide probe: the one SetSerialPortProbe installed (not owned),
// else the sysfs probe.
SerialPortProbe& SerialPorts();
void SetSerialPortProbe(SerialPortProbe* probe);

struct ComPortLink {
  int port = 0;  // n of COMn
  SerialAdapter adapter;
  bool operator==(const ComPortLink&) const = default;
};

// Gives every adapter that no dosdevices link leads to yet the first number
// 1..lastPort that is free (no link of that number, not even a dangling one
// left by an adapter unplugged now, and no port the probe knows) and links
// <prefix>/dosdevices/comN to its stable path. Returns the links made; an
// adapter without a free number, or whose link cannot be made, keeps none.
std::vector<ComPortLink> LinkUsbAdapters(const SerialPortProbe& probe, int lastPort);

}  // namespace vantrel
