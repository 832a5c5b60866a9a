#pragma once
// Helpers of the window-layer tests: a form that logs its hooks; waits for
// what the event loop brings about (a condition, a window shown, a timer's
// turns), never for a time; and the watchdog that ends a modal window a
// broken test would leave open (test_main.cpp installs it for every test).

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/form.h"
#include "tests/support/hang_guard.h"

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

// The parent of what lives as long as the running test (WhenShown's polls):
// test_main.cpp deletes its children when a test ends.
inline QObject& TestScope() {
  static auto* scope = new QObject;
  return *scope;
}
inline void EndTestScope() {
  const QObjectList children = TestScope().children();
  qDeleteAll(children);
}

// The innermost modal window: a Qt dialog in its own loop (a message box of
// the toolkit's dialog service), else the active form while it is in
// ShowModal; nullptr when there is none.
inline QWidget* InnermostModalWindow() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (dialog != nullptr && qobject_cast<TForm*>(dialog) == nullptr) return dialog;
  TForm* form = TForm::ActiveForm();
  return form != nullptr && form->InModalLoop() ? form : nullptr;
}

// The one rule by which a modal window a broken test left open is ended: the
// same window has been the innermost modal window, neither left nor touched
// (no key or mouse event for it, no test driver acting: see Acting), for
// `rule.stillTicks` turns of the event loop that ran the watchdog's timer,
// `rule.tick` apart at least (a minute). Each turn gave the test's own
// drivers their turn too, so a slow machine makes a step take longer but
// never makes a window stand still. The window is then ended (mrAbort; a Qt
// dialog rejected) and the running test fails as hung.
class ModalWatchdog : public QObject {
 public:
  struct Rule {
    std::chrono::milliseconds tick{1000};
    int stillTicks = 60;
  };
  // What the watchdog says when it ends a window.
  using Report = std::function<void(const std::string& what)>;

  ModalWatchdog() : ModalWatchdog(Rule{}, [](const std::string& what) { ADD_FAILURE() << "hung: " << what; }) {}
  ModalWatchdog(Rule rule, Report report) : rule_(rule), report_(std::move(report)) {
    qApp->installEventFilter(this);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(rule_.tick);
  }
  ~ModalWatchdog() override { qApp->removeEventFilter(this); }

  // A test driver acting on a window (WhenShown's action); no turn of the
  // event loop counts while one acts, in case its action lets events run.
  class Acting {
   public:
    Acting() { ++Depth(); }
    ~Acting() { --Depth(); }
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;
    static int& Depth() {
      static int depth = 0;
      return depth;
    }
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched_ == nullptr || !watched->isWidgetType()) return false;
    switch (event->type()) {
      case QEvent::Hide:
      case QEvent::Show:
        if (watched == watched_) touched_ = true;
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        if (static_cast<QWidget*>(watched)->window() == watched_) touched_ = true;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Tick() {
    QWidget* window = InnermostModalWindow();
    if (window == nullptr || window != watched_ || touched_ || Acting::Depth() > 0) {
      Watch(window);
      return;
    }
    if (++still_ < rule_.stillTicks || clock_.elapsed() < rule_.stillTicks * rule_.tick.count()) return;
    report_(std::string("the modal window ") + window->metaObject()->className() + " stood still for " +
            std::to_string(clock_.elapsed() / 1000) + " s; it was ended");
    Watch(nullptr);
    if (auto* form = qobject_cast<TForm*>(window)) {
      form->SetModalResult(mrAbort);
    } else if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->reject();
    }
  }
  void Watch(QWidget* window) {
    watched_ = window;
    touched_ = false;
    still_ = 0;
    clock_.start();
  }

  Rule rule_;
  Report report_;
  QTimer timer_;
  QPointer<QWidget> watched_;
  bool touched_ = false;
  int still_ = 0;
  QElapsedTimer clock_;
};

// The form of a non-modal window's handle (a window of the multi-window
// view), or nullptr when the handle holds another kind of form.
template <class T>
T* FormOf(const std::shared_ptr<ModelessWindow>& handle) {
  const auto owned = std::dynamic_pointer_cast<OwnedForm<T>>(handle);
  return owned ? owned->Form() : nullptr;
}

// Processes events until done() holds; false, and the test failed, when it
// hung (tests/support/wait_until.h).
inline bool PumpUntil(const std::function<bool()>& done, std::string_view what = "the condition") {
  return testing::WaitFor(done, what, [] {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  });
}

// Processes events until a timer of `intervalMs`, started now, has ticked
// `ticks` (at least 2) times: by then every timer of that interval or a
// shorter one that was running has had a turn. A test checks that a tick did
// not come after this, not after a time.
inline void PumpWhileATimerTicks(int intervalMs, int ticks) {
  int ticked = 0;
  QTimer witness;
  witness.setTimerType(Qt::PreciseTimer);
  QObject::connect(&witness, &QTimer::timeout, [&ticked] { ++ticked; });
  witness.start(intervalMs);
  PumpUntil([&ticked, ticks] { return ticked >= ticks; }, "a timer's ticks");
}

// Runs `act` on the first window of type T that becomes the innermost modal
// window or the active form, while the running test lasts; deleting the
// poll it returns stops it sooner. A window left open afterwards is the
// watchdog's.
template <class T>
QPointer<QTimer> WhenShown(std::function<void(T&)> act) {
  auto* poll = new QTimer(&TestScope());
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    T* window = dynamic_cast<T*>(InnermostModalWindow());
    if (window == nullptr) window = dynamic_cast<T*>(TForm::ActiveForm());
    if (window == nullptr) return;
    poll->stop();
    poll->deleteLater();
    const ModalWatchdog::Acting acting;
    act(*window);
  });
  poll->start();
  return poll;
}

}  // namespace vantrel
