#pragma once
// What the setup tests share: a scripted serial-port probe installed for one
// test, the settings file's bytes, and a helper that acts on a modal window
// once it is shown.

#include <functional>

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/form.h"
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

// Runs `act` on the first form of type T that becomes active. A form still
// open ten seconds later fails the test and is cancelled, so nothing hangs.
template <class T>
void WhenShown(std::function<void(T&)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto* form = dynamic_cast<T*>(TForm::ActiveForm())) {
      poll->stop();
      poll->deleteLater();
      QTimer::singleShot(10000, form, [form] {
        ADD_FAILURE() << "the window was left open";
        if (form->InModalLoop()) form->SetModalResult(mrCancel);
      });
      act(*form);
    }
  });
  poll->start();
  QTimer::singleShot(10000, poll, [poll] { poll->deleteLater(); });
}

}  // namespace vantrel
