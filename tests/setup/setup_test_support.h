#pragma once
// What the setup tests share: a scripted serial-port probe installed for one
// test and the settings file's bytes.

#include <QFile>

#include "platform/serial_probe.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {

class ScopedSerialProbe : public ScriptedSerialPortProbe {
 public:
  ScopedSerialProbe() { SetSerialPortProbe(this); }
  ~ScopedSerialProbe() override { SetSerialPortProbe(nullptr); }
  ScopedSerialProbe(const ScopedSerialProbe&) = delete;
  ScopedSerialProbe& operator=(const ScopedSerialProbe&) = delete;
};

inline QByteArray ReadIni(const testing::TempPrefix& prefix) {
  QFile file(prefix.WindowsDir() + "/Vantrel32.ini");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace vantrel
