#pragma once
// TForm: the base of every window. It gives what the windows of this program
// use of the original's form class: creation, show, activation and close
// events as virtual hooks, ShowModal with a modal result, Close, non-modal
// Show/Hide, and placement in screen pixels.
//
// Activation is ours, not the window manager's. A form becomes active when
// it is shown, when Show is called on it while it is visible but not active,
// and when the user presses a mouse button in it (unless a modal window
// blocks it). When the active form is hidden (a modal window closing, a
// non-modal one closed or hidden), the visible form that was active most
// recently becomes active again. Every time a form becomes active its
// FormActivate runs. So a window that opens a modal window gets FormActivate
// again when that window closes, before ShowModal returns. The keyboard
// focus follows: a form that becomes active asks the window system for it,
// and when one of the toolkit's own dialogs closes, the modal window under it
// or else the active form asks again, so the keys work also where no window
// manager gives the focus.
//
// Every hook the platform runs goes through the event barrier.

#include <memory>
#include <utility>

#include <QDialog>
#include <QMargins>
#include <QString>

#include "platform/modal_result.h"
#include "platform/modeless_window.h"

class QCloseEvent;
class QKeyEvent;

namespace vantrel {

// What happens to a form that closes; FormClose may change it.
enum class CloseAction {
  None,  // the form stays open
  Hide,  // the form is hidden (the default)
  Free,  // hidden, and its owner is asked to destroy it (FreeRequested)
};

class TForm : public QDialog {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Runs FormCreate once. CreateForm calls it right after construction;
  // Show and ShowModal call it when nobody has.
  void RunCreate();

  // Shows the form modally and runs its own loop until a modal result is set
  // and the close checks agree; returns that result. Throws PlatformError
  // when the form is already visible.
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  // While the form is modal, a result other than mrNone closes it once the
  // running handler has returned (the loop looks at it after each batch of
  // events it processes): FormCloseQuery may refuse and FormClose
  // may choose CloseAction::None; either keeps the form open with the result
  // back at mrNone.
  void SetModalResult(int result) { modalResult_ = result; }
  bool InModalLoop() const { return inModal_; }

  // A modal form: the result becomes mrCancel. Otherwise FormCloseQuery,
  // then FormClose, then the close action; Closed is emitted when the form
  // was hidden. Called from code, errors of the hooks go to the caller.
  void Close();
  // Non-modal show (see activation above) and hide. Hiding a modal form ends
  // it with mrCancel.
  void Show();
  void Hide();
  bool Visible() const { return shown_; }
  // Runs FormActivate now, as when one window calls another's activation.
  void Activate() { FormActivate(); }
  // Set when a close chose CloseAction::Free.
  bool FreeRequested() const { return freeRequested_; }
  // While the form's own close runs (Close, its close box). Hiding the form
  // activates another window, whose handlers may drop this form's handle:
  // the form must outlive that close (OwnedForm::Destroy).
  bool Closing() const { return closeDepth_ > 0; }

  // Placement in screen pixels, of the outer frame as the windows compute it
  // from the screen size. On the desktop the frame is fitted into the work
  // area (FitIntoWorkArea) and the client area is what the window manager's
  // frame leaves of it. The getters give what our code set, not what a
  // window manager made of it; the layout rules of the windows depend on it.
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  // Before any placement by our code: the widget's own geometry.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;

  // Key preview, as the original's forms have it: FormKeyDown sees each key
  // press once, before the control with the focus (the form itself when
  // none has it), so the form's keys work whichever control has the focus.
  // The menu bar's own keyboard navigation is left alone.
  void SetKeyPreview(bool on) { keyPreview_ = on; }
  bool KeyPreview() const { return keyPreview_; }

  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  QString Caption() const { return windowTitle(); }

  // The active form, or nullptr.
  static TForm* ActiveForm();

 signals:
  // A non-modal close took effect (the form is hidden now).
  void Closed(vantrel::CloseAction action);

 protected:
  // The hooks, the only virtual functions of a window.
  virtual void FormCreate() {}
  virtual void FormShow() {}
  virtual void FormActivate() {}
  virtual void FormClose(CloseAction& action) { (void)action; }
  virtual bool FormCloseQuery() { return true; }
  // Sees every key press that the focused control leaves alone (function
  // keys, Escape, keys sent to the form); with key preview on, every key
  // press before the control that has the focus. Setting key to 0 consumes
  // it.
  virtual void FormKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    (void)key;
    (void)modifiers;
  }

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 public slots:
  void done(int result) override;

 private:
  class FormEventFilter;
  friend class FormEventFilter;

  void ShowNow();
  void Place();
  void HideNow();
  bool CloseModal();
  static void MakeActive(TForm* form);
  bool PreviewKey(QKeyEvent* event);
  static void ActivateNext();

  int modalResult_ = mrNone;
  bool created_ = false;
  bool shown_ = false;
  bool inModal_ = false;
  bool freeRequested_ = false;
  int closeDepth_ = 0;
  bool keyPreview_ = false;
  bool boundsSet_ = false;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  QMargins placedFrame_;  // the frame Place() allowed for
};

// Creates a form and runs its FormCreate, as the original's constructor did.
template <class T, class... Args>
std::unique_ptr<T> CreateForm(Args&&... args) {
  auto form = std::make_unique<T>(std::forward<Args>(args)...);
  form->RunCreate();
  return form;
}

// A form shown without a modal loop, owned by its handle: destroying the
// handle destroys the form.
template <class T>
class OwnedForm : public ModelessWindow {
 public:
  explicit OwnedForm(std::unique_ptr<T> form) : form_(std::move(form)) {}
  ~OwnedForm() override {
    try {
      Destroy();
    } catch (...) {
      // A close hook that fails: the form goes all the same.
    }
  }
  OwnedForm(const OwnedForm&) = delete;
  OwnedForm& operator=(const OwnedForm&) = delete;

  // The form, or nullptr once destroyed.
  T* Form() const { return form_.get(); }

  bool Visible() const override { return form_ && form_->Visible(); }
  void Activate() override {
    if (form_) form_->Activate();
  }
  void BringToFront() override {
    if (form_) form_->Show();
  }
  void Destroy() override {
    if (!form_) return;
    // Taken out first: a close handler that reaches this handle again finds
    // nothing left to destroy.
    std::unique_ptr<T> form = std::move(form_);
    if (form->Visible()) form->Close();
    // Destroyed from inside its own close (the window its hiding activated
    // dropped the handle): it goes once that close has returned to the
    // event loop.
    if (form->Closing()) form.release()->deleteLater();
  }

 private:
  std::unique_ptr<T> form_;
};

}  // namespace vantrel
