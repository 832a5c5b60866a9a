#pragma once
// What the setup tests share: a scripted serial-port probe installed for one
// test and the settings file's bytes.

#include <initializer_list>
#include <utility>

#include <QFile>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "core/settings.h"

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

// Each key of section SETUP holds its value ("" for a key that must be absent).
inline void ExpectSetupKeys(std::initializer_list<std::pair<const char*, const char*>> keys) {
  const IniFile ini(kSettingsFileName);
  for (const auto& [key, value] : keys) {
    if (*value == '\0') {
      EXPECT_FALSE(ini.ValueExists("SETUP", key)) << key;
    } else {
      EXPECT_EQ(ini.ReadString("SETUP", key, "?"), value) << key;
    }
  }
}

inline QByteArray ReadIni(const testing::TempPrefix& prefix) {
  QFile file(prefix.WindowsDir() + "/Vantrel32.ini");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace vantrel
