/*
 * Exercises TForm's window behaviour through LogForm instances that append "name.event" entries to
 * the fixture's shared log, so each test can compare the exact order of create, show, activate,
 * closequery and close. Modal tests schedule QTimer callbacks before calling ShowModal, so the
 * callbacks run inside its loop and set results, close forms or send events. Non-modal tests pump
 * events with PumpUntil and read TForm::ActiveForm and per-form activation counts. Later tests
 * check geometry, key handling and how mouse presses are routed.
 */
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/form.h"
#include "platform/screen.h"
#include "tests/platform/ui_test_support.h"
#include "tests/support/scripted_dialogs.h"

namespace vantrel {
namespace {

class FormTest : public ::testing::Test {
 protected:
  // Lives for the whole test, so any message a form shows is captured and can be read back through
  // Messages().
  ScopedScriptedDialogs dialogs;
  // Every LogForm in a test writes to this one list, so the interleaving of events across forms
  // can be compared.
  QStringList log;
};

TEST_F(FormTest, ActivatedOnFirstShowAndAgainBeforeModalChildReturns) {
  LogForm main("main", log);
  LogForm child("child", log);
  // The first activation opens the child modally. The second one happens when the child closes,
  // and it ends main with mrOk.
  main.onActivate = [&] {
    if (main.activations == 1) {
      const int r = child.ShowModal();
      log << QStringLiteral("child returned %1").arg(r);
    } else {
      main.SetModalResult(mrOk);
    }
  };
  child.onActivate = [&] { child.SetModalResult(mrYes); };

  EXPECT_EQ(main.ShowModal(), mrOk);
  // The second "main.activate" comes before "child returned", so main is reactivated while the
  // child's ShowModal is still unwinding; mrYes is expected to print as 6.
  EXPECT_EQ(log, QStringList({"main.create", "main.show", "main.activate", "child.create",
                              "child.show", "child.activate", "child.closequery", "child.close",
                              "main.activate", "child returned 6", "main.closequery",
                              "main.close"}));
  EXPECT_FALSE(main.Visible());
  EXPECT_FALSE(child.Visible());
}

TEST_F(FormTest, NonModalMainWindowReactivatedWhenModalChildClosedByTimer) {
  LogForm main("main", log);
  LogForm child("child", log);
  bool returned = false;
  int activationsWhenReturned = -1;
  main.Show();
  EXPECT_EQ(main.activations, 1);
  EXPECT_EQ(TForm::ActiveForm(), &main);

  // A command of the main window opens a child, which a later event closes.
  QTimer::singleShot(0, &main, [&] {
    // This timer fires inside the child's modal loop, 20 ms after it starts.
    QTimer::singleShot(20, &child, [&] { child.SetModalResult(mrOk); });
    EXPECT_EQ(child.ShowModal(), mrOk);
    // The expected 2 means main was reactivated before child.ShowModal returned, not afterwards.
    activationsWhenReturned = main.activations;
    returned = true;
  });
  // The test stops here if pumping never sees the command finish.
  ASSERT_TRUE(PumpUntil([&] { return returned; }));
  EXPECT_EQ(activationsWhenReturned, 2);
  EXPECT_EQ(TForm::ActiveForm(), &main);

  // A second command: activated once more.
  returned = false;
  QTimer::singleShot(0, &main, [&] {
    QTimer::singleShot(10, &child, [&] { child.Close(); });
    // Close without any result set ends the modal form with mrCancel.
    EXPECT_EQ(child.ShowModal(), mrCancel);
    returned = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return returned; }));
  // The count is three: one from Show, plus one for each child that closed.
  EXPECT_EQ(main.activations, 3);
  main.Hide();
  // Hiding the only visible form leaves no active form.
  EXPECT_EQ(TForm::ActiveForm(), nullptr);
}

TEST_F(FormTest, ShowModalReturnsTheResultSet) {
  // 42 is not a named result, which shows that any int passes through unchanged.
  const int results[] = {mrOk, mrCancel, mrYes, mrNo, mrAbort, 42};
  for (int expected : results) {
    LogForm form("f", log);
    QTimer::singleShot(5, &form, [&] { form.SetModalResult(expected); });
    EXPECT_EQ(form.ShowModal(), expected);
    EXPECT_EQ(form.ModalResult(), expected);
    EXPECT_FALSE(form.InModalLoop());
  }
}

TEST_F(FormTest, CloseChecksRunAfterTheHandlerThatSetTheResult) {
  LogForm form("f", log);
  QTimer::singleShot(5, &form, [&] {
    form.SetModalResult(mrOk);
    log << "handler end";
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  // mid(3) skips create, show and activate, so the close checks are shown to run only after the
  // handler returns.
  EXPECT_EQ(log.mid(3), QStringList({"handler end", "f.closequery", "f.close"}));
}

TEST_F(FormTest, CloseQueryAndCloseActionNoneKeepTheFormOpen) {
  // The result is set three times: refused by the query, kept by the close
  // action, then accepted. Each step is scheduled by the hook before it, so
  // it comes after that close check whatever the machine's load.
  LogForm form("f", log);
  int queries = 0;
  int closes = 0;
  std::vector<int> resultBefore;
  // The result is captured by value because the timer runs after setLater has returned.
  auto setLater = [&](int result) {
    QTimer::singleShot(1, &form, [&form, &resultBefore, result] {
      // Each expected mrNone shows that a refused or kept close clears the result before the next
      // try.
      resultBefore.push_back(form.ModalResult());
      EXPECT_TRUE(form.Visible());
      form.SetModalResult(result);
    });
  };
  // Trace: show sets mrOk; query 1 refuses and sets mrYes; query 2 passes, close 1 keeps the form
  // and sets mrNo; query 3 passes and close 2 lets it close. That gives 3 queries and 2 closes.
  form.onShow = [&] { setLater(mrOk); };
  form.onCloseQuery = [&] {
    if (++queries > 1) return true;
    setLater(mrYes);
    return false;
  };
  form.onClose = [&](CloseAction& action) {
    if (++closes > 1) return;
    action = CloseAction::None;
    setLater(mrNo);
  };
  EXPECT_EQ(form.ShowModal(), mrNo);
  EXPECT_EQ(resultBefore, std::vector<int>({mrNone, mrNone, mrNone}));
  EXPECT_EQ(queries, 3);
  EXPECT_EQ(closes, 2);
}

TEST_F(FormTest, ErrorInCloseQueryIsShownAndTheFormStaysOpen) {
  LogForm form("f", log);
  int queries = 0;
  form.onShow = [&] { QTimer::singleShot(1, &form, [&] { form.SetModalResult(mrOk); }); };
  form.onCloseQuery = [&]() -> bool {
    if (++queries > 1) return true;
    // The timer is scheduled before the throw, so the form still gets a later result once the
    // error has been shown.
    QTimer::singleShot(1, &form, [&] { form.SetModalResult(mrCancel); });
    throw InOutError("File not found");
  };
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(dialogs->Messages(), QStringList({"File not found"}));
}

TEST_F(FormTest, FreeActionIsReportedToTheOwner) {
  LogForm form("f", log);
  // With the Free action, ShowModal still returns mrCancel, and the request is only flagged for
  // the owner to act on.
  form.onClose = [](CloseAction& action) { action = CloseAction::Free; };
  QTimer::singleShot(5, &form, [&] { form.Close(); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_TRUE(form.FreeRequested());
}

TEST_F(FormTest, NonModalCloseAndHideHandActivationBack) {
  LogForm a("a", log);
  LogForm b("b", log);
  std::vector<CloseAction> closed;
  // The Closed signal carries the close action chosen, which is Hide by default for a non-modal
  // Close.
  QObject::connect(&b, &TForm::Closed, [&](CloseAction action) { closed.push_back(action); });
  a.Show();
  b.Show();
  EXPECT_EQ(TForm::ActiveForm(), &b);
  a.Show();  // visible but not active: brought to the front and activated
  EXPECT_EQ(a.activations, 2);
  b.Show();
  EXPECT_EQ(b.activations, 2);

  b.Close();
  EXPECT_FALSE(b.Visible());
  EXPECT_EQ(closed, std::vector<CloseAction>({CloseAction::Hide}));
  // Hiding b passes activation back to a, whose count rises to 3.
  EXPECT_EQ(TForm::ActiveForm(), &a);
  EXPECT_EQ(a.activations, 3);

  // A refused query keeps b visible. Hide then bypasses the query and again hands activation to a.
  b.onCloseQuery = [] { return false; };
  b.Show();
  b.Close();
  EXPECT_TRUE(b.Visible());
  b.Hide();
  EXPECT_EQ(a.activations, 4);
  a.Hide();
}

TEST_F(FormTest, HiddenInactiveFormDoesNotTakeActivation) {
  LogForm a("a", log);
  LogForm splash("splash", log);
  splash.Show();
  a.Show();
  // splash is not the active form, so hiding it must not reactivate a; the count stays at 1.
  splash.Hide();
  EXPECT_EQ(TForm::ActiveForm(), &a);
  EXPECT_EQ(a.activations, 1);
  a.Hide();
}

TEST_F(FormTest, ShowModalOfAVisibleFormThrows) {
  LogForm form("f", log);
  form.Show();
  // ShowModal is only allowed on a hidden form.
  EXPECT_THROW(form.ShowModal(), PlatformError);
  form.Hide();
}

TEST_F(FormTest, CreateFormRunsFormCreateOnceBeforeTheOpenerCode) {
  auto form = CreateForm<LogForm>("f", log);
  log << "opener";
  QTimer::singleShot(5, form.get(), [&] { form->SetModalResult(mrOk); });
  form->ShowModal();
  // The form's create step runs inside CreateForm, before the opener's code, and only once.
  EXPECT_EQ(log.mid(0, 3), QStringList({"f.create", "opener", "f.show"}));
  EXPECT_EQ(log.count("f.create"), 1);
}

TEST_F(FormTest, GeometryIsWhatOurCodeSet) {
  LogForm form("f", log);
  // The minimum size is larger than the bounds set next, yet the accessors below still report 100
  // by 80.
  form.setMinimumSize(500, 400);
  form.SetBounds(1, 2, 100, 80);
  form.Show();
  EXPECT_EQ(form.Left(), 1);
  EXPECT_EQ(form.Top(), 2);
  EXPECT_EQ(form.Width(), 100);
  EXPECT_EQ(form.Height(), 80);
  // SetWidth changes only the width; the height stays at 80.
  form.SetWidth(300);
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.Height(), 80);
  form.Hide();
}

TEST_F(FormTest, AFullScreenFormCoversTheWorkAreaAndKeepsTheBoundsItWasGiven) {
  // Screen 1024x768 with a work area from y=24 that is 720 high.
  SetScreenSizeForTests(1024, 768);
  SetWorkAreaForTests(QRect(0, 24, 1024, 720));  // a desktop panel above and below
  LogForm form("f", log);
  form.SetBounds(0, 0, 1024, 768);
  form.Show();
  // The frame the platform draws, title bar included, covers the work area.
  EXPECT_EQ(form.frameGeometry(), QRect(0, 24, 1024, 720));
  // The client area is shorter than the frame because the title bar takes part of the 720.
  EXPECT_LT(form.geometry().height(), 720);
  // The window's layout rules see what our code asked for.
  EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(0, 0, 1024, 768));
  form.Hide();
  // Restores the default screen for later tests.
  ResetScreenSize();
}

TEST_F(FormTest, FunctionKeysReachTheFormAndEscapeDoesNotClose) {
  LogForm form("f", log);
  auto* layout = new QVBoxLayout(&form);
  auto* edit = new QLineEdit(&form);
  layout->addWidget(edit);
  std::vector<int> keys;
  // The key is passed by reference: setting it to 0 consumes F12, while Escape is seen but left
  // alone.
  form.onKey = [&](int& key, Qt::KeyboardModifiers) {
    keys.push_back(key);
    if (key == Qt::Key_F12) key = 0;
  };
  int r = -1;
  QTimer::singleShot(5, &form, [&] {
    QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &f12);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &esc);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(edit, &letter);
    // The result comes 5 ms after Escape, so a close caused by Escape would have ended the loop
    // first.
    QTimer::singleShot(5, &form, [&] { form.SetModalResult(mrOk); });
  });
  r = form.ShowModal();
  EXPECT_EQ(r, mrOk);  // not ended by Escape
  // The letter A never reaches onKey, but it does reach the edit as text.
  EXPECT_EQ(keys, std::vector<int>({Qt::Key_F12, Qt::Key_Escape}));
  EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

TEST_F(FormTest, WindowCloseBoxEndsAModalFormWithCancel) {
  LogForm form("f", log);
  // QWidget::close acts like the window's close box: one close query, then mrCancel.
  QTimer::singleShot(5, &form, [&] { form.close(); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(log.count("f.closequery"), 1);
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

TEST_F(FormTest, MousePressActivatesAFormUnlessAModalFormBlocksIt) {
  LogForm a("a", log);
  LogForm b("b", log);
  auto* layout = new QVBoxLayout(&a);
  auto* edit = new QLineEdit(&a);
  layout->addWidget(edit);
  a.Show();
  b.Show();
  auto press = [&] {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &e);
  };
  // A press on a's child edit activates a; Show already counted 1, so this makes 2.
  press();
  EXPECT_EQ(TForm::ActiveForm(), &a);
  EXPECT_EQ(a.activations, 2);
  press();  // already active: no second activation
  EXPECT_EQ(a.activations, 2);

  LogForm modal("m", log);
  QTimer::singleShot(5, &modal, [&] {
    press();
    modal.SetModalResult(mrOk);
  });
  // b is shown last, so it is the active form before the modal opens and is expected to stay
  // active after it.
  b.Show();
  modal.ShowModal();
  // The press made during the modal loop is blocked, so a's count stays at 2.
  EXPECT_EQ(a.activations, 2);
  EXPECT_EQ(TForm::ActiveForm(), &b);
  a.Hide();
  b.Hide();
}

// A widget that counts the presses its own handler gets.
class PressCounter : public QWidget {
 public:
  using QWidget::QWidget;
  // Counts only the presses that reach this widget's own handler.
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(FormTest, APressLeftUnhandledByAControlDoesNotReachItsParent) {
  // A drawing area with a panel of controls over its top, as the viewer has.
  class PressForm : public TForm {
   public:
    int presses = 0;

   protected:
    // Counts presses delivered to the form itself.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
  } form;
  auto* surface = new PressCounter(&form);
  surface->setGeometry(0, 0, 400, 300);
  auto* panel = new QWidget(surface);
  panel->setGeometry(0, 0, 400, 40);
  auto* label = new QLabel(QStringLiteral("0.00 min"), panel);
  auto* group = new QGroupBox(QStringLiteral("Show"), &form);
  group->setGeometry(0, 300, 100, 80);
  form.Show();

  struct Case {
    QWidget* target;
    int surfacePresses;
    int formPresses;
  };
  // Only the widget pressed counts it: panel, label and group box pass nothing up, a press on
  // surface counts once there, and a press on the form counts on the form.
  const Case cases[] = {{panel, 0, 0}, {label, 0, 0}, {group, 0, 0}, {surface, 1, 0}, {&form, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target->metaObject()->className());
    // The counters are reset so each case is checked on its own.
    surface->presses = 0;
    form.presses = 0;
    // The local point is (5,5); the global point is mapped from the target so it matches the
    // widget.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), c.target->mapToGlobal(QPointF(5, 5)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(c.target, &e);
    EXPECT_EQ(surface->presses, c.surfacePresses);
    EXPECT_EQ(form.presses, c.formPresses);
  }
  form.Hide();
}

}  // namespace
}  // namespace vantrel
