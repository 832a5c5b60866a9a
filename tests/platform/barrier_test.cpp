/*
 * Checks the event barrier. RunGuarded runs a callable and turns any exception into exactly one
 * error message box with an OK button, then reports false. It reports true when the callable
 * returns normally or is null. Connect wires a Qt signal to a member function or lambda through
 * the same barrier, so a throwing slot shows its message and later events still run. Guarded wraps
 * a callable and keeps its parameters.
 */
#include <functional>
#include <stdexcept>

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

struct ThrowCase {
  const char* name;
  std::function<void()> raise;
  QString shown;
};

TEST(EventBarrierTest, EachErrorBecomesExactlyOneErrorBox) {
  // The message text of each std::exception type is shown as it stands. A thrown int carries no
  // text and shows Unknown error.
  const ThrowCase cases[] = {
      {"in/out", [] { throw InOutError("File not found"); }, "File not found"},
      {"range", [] { throw RangeError("Range check error"); }, "Range check error"},
      {"convert", [] { throw ConvertError("'x' is not a valid integer value"); },
       "'x' is not a valid integer value"},
      {"std", [] { throw std::runtime_error("bad thing"); }, "bad thing"},
      {"other", [] { throw 7; }, "Unknown error"},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedScriptedDialogs dialogs;
    EXPECT_FALSE(RunGuarded(c.raise));
    ASSERT_EQ(dialogs->Calls().size(), 1u);
    const DialogCall& call = dialogs->Calls()[0];
    EXPECT_EQ(call.call, DialogCallKind::Message);
    EXPECT_EQ(call.kind, MsgKind::Error);
    EXPECT_EQ(call.buttons, MsgButtons(mbOK));
    EXPECT_EQ(call.text, c.shown);
  }
}

TEST(EventBarrierTest, HandlerThatRunsToItsEndShowsNothing) {
  ScopedScriptedDialogs dialogs;
  int runs = 0;
  EXPECT_TRUE(RunGuarded([&] { ++runs; }));
  // A null callable counts as success and runs nothing.
  EXPECT_TRUE(RunGuarded(nullptr));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(dialogs->Calls().empty());
}

// The first click throws and the second returns normally. Edit1Change stores the text before
// throwing, on every change.
class Window : public QObject {
 public:
  int clicks = 0;
  QString lastText;
  void OKBitBtnClick() {
    ++clicks;
    if (clicks == 1) throw InOutError("I/O error 103");
  }
  void Edit1Change(const QString& text) {
    lastText = text;
    throw ConvertError("'" + text + "' is not a valid integer value");
  }
};

TEST(EventBarrierTest, ConnectedHandlerErrorIsShownAndTheNextEventStillRuns) {
  ScopedScriptedDialogs dialogs;
  Window window;
  QPushButton button;
  QLineEdit edit;
  Connect(&button, &QPushButton::clicked, &window, &Window::OKBitBtnClick);
  Connect(&edit, &QLineEdit::textChanged, &window, &Window::Edit1Change);
  int lambdaRuns = 0;
  // A second slot on the same signal. It runs on both clicks, so the first slot's exception does
  // not stop the slots after it.
  Connect(&button, &QPushButton::clicked, &window, [&] { ++lambdaRuns; });

  button.click();
  button.click();
  EXPECT_EQ(window.clicks, 2);
  EXPECT_EQ(lambdaRuns, 2);
  EXPECT_EQ(dialogs->Messages(), QStringList({"I/O error 103"}));

  edit.setText("x1");
  EXPECT_EQ(window.lastText, QStringLiteral("x1"));
  EXPECT_EQ(dialogs->Messages(),
            QStringList({"I/O error 103", "'x1' is not a valid integer value"}));
}

TEST(EventBarrierTest, GuardedKeepsTheParametersOfTheHandler) {
  ScopedScriptedDialogs dialogs;
  int sum = 0;
  auto guarded = Guarded([&](int a, int b) {
    sum += a + b;
    if (a < 0) throw RangeError("negative");
  });
  guarded(2, 3);
  guarded(-1, 0);
  guarded(1, 1);
  // 2+3, then -1+0, which is added before the throw, then 1+1: 5-1+2 = 6. Only the throwing call
  // shows a message.
  EXPECT_EQ(sum, 6);
  EXPECT_EQ(dialogs->Messages(), QStringList({"negative"}));
}

}  // namespace
}  // namespace vantrel
