#include "platform/form.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>

#include "platform/errors.h"
#include "platform/event_barrier.h"
#include "platform/screen.h"

namespace vantrel {

namespace {

// Visible forms, the most recently active last.
std::vector<TForm*> activationOrder;
// Forms inside ShowModal, the innermost last.
std::vector<TForm*> modalStack;
TForm* activeForm = nullptr;
// The frame the window manager drew around the latest decorated form; a form
// whose own frame is not known yet (not shown so far) is placed with it.
QMargins lastFrame;

void Erase(std::vector<TForm*>& list, TForm* form) {
  list.erase(std::remove(list.begin(), list.end(), form), list.end());
}

// The keys go where our activation goes. A desktop's window manager gives
// the input focus to a window it maps, but on a display without one (a bare
// virtual screen) no window has it unless the program asks, and none gets it
// back when the window that had it closes. Asked before the window is
// mapped, the toolkit gives it once it is.
void GiveInputFocus(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window->activateWindow();
}

}  // namespace

// What the platform does with the input events of every form, before Qt
// delivers them. A mouse press in a visible form that is not active makes it
// active, as a click on a window does; a form under a modal window cannot be
// clicked. Key presses go first to a form with key preview (see
// SetKeyPreview).
//
// Mouse events belong to the control under the pointer: one that a control
// leaves unhandled (a click on a panel, a label, the empty part of a group)
// ends there instead of going on to its parent, so a handler of the form or
// of a drawing area never sees a click meant for the controls above it.
class TForm::FormEventFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      auto* form = qobject_cast<TForm*>(widget->window());
      // A key press goes first to the control with the focus; a form without
      // one gets it itself. Later deliveries of the same press (to the
      // parents of a control that left it alone) are not previewed again.
      if (form && form->keyPreview_ && !qobject_cast<QMenuBar*>(widget) &&
          widget == (form->focusWidget() ? form->focusWidget() : form)) {
        return form->PreviewKey(static_cast<QKeyEvent*>(event));
      }
      return false;
    }
    if (type == QEvent::Hide && watched->isWidgetType()) {
      // A window of the toolkit's own (a message box, a file or printer
      // dialog) closed: the keys go back to the modal window still open
      // under it, else to the active form, as they do when a form closes
      // (menus and tool tips take no input focus).
      auto* widget = static_cast<QWidget*>(watched);
      const Qt::WindowType kind = widget->windowType();
      if (widget->isWindow() && (kind == Qt::Dialog || kind == Qt::Window) && !qobject_cast<TForm*>(widget)) {
        QWidget* next = QApplication::activeModalWidget();
        if (!next && activeForm && activeForm->shown_) next = activeForm;
        if (next && next != widget) GiveInputFocus(next);
      }
      return false;
    }
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (!mouse || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* form = qobject_cast<TForm*>(widget->window());
    if (!form) return false;
    // The first widget the event reaches is the one under the pointer.
    if (widget != form) widget->setAttribute(Qt::WA_NoMousePropagation);
    if (type == QEvent::MouseButtonPress && form->shown_ && form != activeForm &&
        (modalStack.empty() || modalStack.back() == form)) {
      TForm::MakeActive(form);
    }
    return false;
  }
};

TForm::TForm(QWidget* parent) : QDialog(parent) {
  static FormEventFilter* filter = nullptr;
  if (!filter && qApp) {
    filter = new FormEventFilter(qApp);
    qApp->installEventFilter(filter);
  }
}

TForm::~TForm() {
  Erase(modalStack, this);
  Erase(activationOrder, this);
  if (activeForm == this) {
    activeForm = nullptr;
    if (shown_) ActivateNext();
  }
}

TForm* TForm::ActiveForm() { return activeForm; }

void TForm::RunCreate() {
  if (created_) return;
  created_ = true;
  RunGuarded([this] { FormCreate(); });
}

void TForm::MakeActive(TForm* form) {
  if (form == activeForm) return;
  activeForm = form;
  Erase(activationOrder, form);
  activationOrder.push_back(form);
  GiveInputFocus(form);
  RunGuarded([form] { form->FormActivate(); });
}

void TForm::ActivateNext() {
  TForm* next = nullptr;
  if (!modalStack.empty() && modalStack.back()->shown_) {
    next = modalStack.back();
  } else if (!activationOrder.empty()) {
    next = activationOrder.back();
  }
  if (next) MakeActive(next);
}

void TForm::Place() {
  QMargins frame;
  if (!(windowFlags() & Qt::FramelessWindowHint)) {
    if (isVisible() && windowHandle()) frame = windowHandle()->frameMargins();
    if (frame.isNull()) {
      frame = lastFrame;
    } else {
      lastFrame = frame;
    }
  }
  placedFrame_ = frame;
  const QRect outer = FitIntoWorkArea(QRect(left_, top_, width_, height_), WorkArea());
  setGeometry(outer.marginsRemoved(frame));
}

bool TForm::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The window manager frames a window after it is shown: once the frame is
  // known (or changes), the client area is placed again inside it.
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowActivate:
      if (boundsSet_ && isVisible() && windowHandle() && !(windowFlags() & Qt::FramelessWindowHint)) {
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull() && frame != placedFrame_) Place();
      }
      break;
    default:
      break;
  }
  return handled;
}

void TForm::ShowNow() {
  if (boundsSet_) Place();
  shown_ = true;
  QDialog::setVisible(true);
  if (std::find(activationOrder.begin(), activationOrder.end(), this) == activationOrder.end()) {
    activationOrder.insert(activationOrder.begin(), this);
  }
  RunGuarded([this] { FormShow(); });
  if (shown_) MakeActive(this);
}

void TForm::HideNow() {
  if (!shown_) return;
  shown_ = false;
  QDialog::setVisible(false);
  Erase(activationOrder, this);
  if (activeForm == this) {
    activeForm = nullptr;
    ActivateNext();
  }
}

int TForm::ShowModal() {
  RunCreate();
  if (shown_ || inModal_) throw PlatformError(QStringLiteral("Cannot make a visible window modal"));
  modalResult_ = mrNone;
  freeRequested_ = false;
  inModal_ = true;
  modalStack.push_back(this);
  setWindowModality(Qt::ApplicationModal);
  ShowNow();
  // The result is looked at between events, never in the middle of the
  // handler that set it.
  for (;;) {
    if (modalResult_ != mrNone) {
      if (CloseModal()) break;
      continue;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  inModal_ = false;
  Erase(modalStack, this);
  HideNow();
  setWindowModality(Qt::NonModal);
  return modalResult_;
}

bool TForm::CloseModal() {
  CloseAction action = CloseAction::None;
  const bool ran = RunGuarded([this, &action] {
    if (FormCloseQuery()) {
      action = CloseAction::Hide;
      FormClose(action);
    }
  });
  if (!ran || action == CloseAction::None) {
    modalResult_ = mrNone;
    return false;
  }
  if (action == CloseAction::Free) freeRequested_ = true;
  return true;
}

namespace {

// Counts a close of the form while it runs.
class CloseScope {
 public:
  explicit CloseScope(int& depth) : depth_(depth) { ++depth_; }
  ~CloseScope() { --depth_; }
  CloseScope(const CloseScope&) = delete;
  CloseScope& operator=(const CloseScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

void TForm::Close() {
  if (inModal_) {
    modalResult_ = mrCancel;
    return;
  }
  const CloseScope closing(closeDepth_);
  if (!FormCloseQuery()) return;
  CloseAction action = CloseAction::Hide;
  FormClose(action);
  if (action == CloseAction::None) return;
  if (action == CloseAction::Free) freeRequested_ = true;
  HideNow();
  emit Closed(action);
}

void TForm::Show() {
  RunCreate();
  if (!shown_) {
    setWindowModality(Qt::NonModal);
    ShowNow();
    return;
  }
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  if (modalStack.empty() || modalStack.back() == this) MakeActive(this);
}

void TForm::Hide() {
  if (inModal_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  HideNow();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  boundsSet_ = true;
  Place();
}

int TForm::Left() const { return boundsSet_ ? left_ : x(); }
int TForm::Top() const { return boundsSet_ ? top_ : y(); }
int TForm::Width() const { return boundsSet_ ? width_ : width(); }
int TForm::Height() const { return boundsSet_ ? height_ : height(); }

bool TForm::PreviewKey(QKeyEvent* event) {
  int key = event->key();
  RunGuarded([this, &key, event] { FormKeyDown(key, event->modifiers()); });
  if (key != 0) return false;
  event->accept();
  return true;
}

void TForm::keyPressEvent(QKeyEvent* event) {
  // With key preview the form has seen the key already.
  if (!keyPreview_) {
    int key = event->key();
    RunGuarded([this, &key, event] { FormKeyDown(key, event->modifiers()); });
    if (key == 0) {
      event->accept();
      return;
    }
  }
  // The original's windows close on Escape only through a Cancel button.
  if (event->key() == Qt::Key_Escape) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  // The window's close box: the form decides, and hides itself when it agrees.
  event->ignore();
  if (inModal_) {
    modalResult_ = mrCancel;
    return;
  }
  // The platform goes on with this form once the event has been handled.
  const CloseScope closing(closeDepth_);
  RunGuarded([this] { Close(); });
}

void TForm::done(int result) {
  if (!inModal_) {
    RunGuarded([this] { Close(); });
    return;
  }
  if (result == QDialog::Accepted) {
    modalResult_ = mrOk;
  } else if (result == QDialog::Rejected) {
    modalResult_ = mrCancel;
  } else {
    modalResult_ = result;
  }
}

}  // namespace vantrel
