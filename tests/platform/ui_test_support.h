#pragma once
// Helpers of the window-layer tests: a form that logs its hooks, and a
// watchdog that ends a modal loop a broken test would leave running.

#include <functional>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/form.h"

namespace vantrel {

// A form whose hooks append "<name>.<hook>" to a log and then run an
// optional test action.
class LogForm : public TForm {
 public:
  LogForm(const QString& name, QStringList& log) : name_(name), log_(log) {}

  std::function<void()> onCreate, onShow, onActivate;
  std::function<bool()> onCloseQuery;
  std::function<void(CloseAction&)> onClose;
  std::function<void(int&, Qt::KeyboardModifiers)> onKey;
  int activations = 0;

 protected:
  void FormCreate() override { Log("create", onCreate); }
  void FormShow() override { Log("show", onShow); }
  void FormActivate() override {
    ++activations;
    Log("activate", onActivate);
  }
  bool FormCloseQuery() override {
    log_ << name_ + ".closequery";
    return onCloseQuery ? onCloseQuery() : true;
  }
  void FormClose(CloseAction& action) override {
    log_ << name_ + ".close";
    if (onClose) onClose(action);
  }
  void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) override {
    if (onKey) onKey(key, modifiers);
  }

 private:
  void Log(const char* hook, const std::function<void()>& action) {
    log_ << name_ + "." + hook;
    if (action) action();
  }

  QString name_;
  QStringList& log_;
};

// Every interval, ends the active modal form with mrAbort and notes that it
// had to; a test that relies on it has failed, but does not hang.
class ModalWatchdog {
 public:
  explicit ModalWatchdog(int intervalMs = 3000) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      TForm* form = TForm::ActiveForm();
      if (form && form->InModalLoop()) {
        form->SetModalResult(mrAbort);
        fired_ = true;
      }
    });
    timer_.start(intervalMs);
  }
  bool Fired() const { return fired_; }

 private:
  QTimer timer_;
  bool fired_ = false;
};

// Processes events until done() holds or timeoutMs passed; returns done().
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

// Runs `act` on the first form of type T that becomes active while a modal
// loop runs. A form still open ten seconds later fails the test and is
// cancelled, so a failing test does not hang.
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
  // A window that never comes: the poll ends rather than act on a later test's window.
  QTimer::singleShot(10000, poll, [poll] { poll->deleteLater(); });
}

}  // namespace vantrel
