#include "platform/form.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/errors.h"
#include "platform/event_barrier.h"

namespace vantrel {

namespace {

// Visible forms, the most recently active last.
std::vector<TForm*> activationOrder;
// Forms inside ShowModal, the innermost last.
std::vector<TForm*> modalStack;
TForm* activeForm = nullptr;

void Erase(std::vector<TForm*>& list, TForm* form) {
  list.erase(std::remove(list.begin(), list.end(), form), list.end());
}

}  // namespace

// A mouse press in a visible form that is not active makes it active, as a
// click on a window does; a form under a modal window cannot be clicked.
class TForm::ActivationFilter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
      auto* form = qobject_cast<TForm*>(static_cast<QWidget*>(watched)->window());
      if (form && form->shown_ && form != activeForm &&
          (modalStack.empty() || modalStack.back() == form)) {
        TForm::MakeActive(form);
      }
    }
    return false;
  }
};

TForm::TForm(QWidget* parent) : QDialog(parent) {
  static ActivationFilter* filter = nullptr;
  if (!filter && qApp) {
    filter = new ActivationFilter(qApp);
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

void TForm::ShowNow() {
  if (boundsSet_) setGeometry(left_, top_, width_, height_);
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

void TForm::Close() {
  if (inModal_) {
    modalResult_ = mrCancel;
    return;
  }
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
  setGeometry(left, top, width, height);
}

int TForm::Left() const { return boundsSet_ ? left_ : x(); }
int TForm::Top() const { return boundsSet_ ? top_ : y(); }
int TForm::Width() const { return boundsSet_ ? width_ : width(); }
int TForm::Height() const { return boundsSet_ ? height_ : height(); }

void TForm::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  RunGuarded([this, &key, event] { FormKeyDown(key, event->modifiers()); });
  if (key == 0) {
    event->accept();
    return;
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
