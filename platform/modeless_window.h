#pragma once
// A window shown without a modal loop: it stays open beside the others until
// it is closed. Whoever opened it holds this handle; calls on a handle whose
// window has been destroyed do nothing (Visible is false).

namespace vantrel {

class ModelessWindow {
 public:
  virtual ~ModelessWindow() = default;
  virtual bool Visible() const = 0;
  // Runs the window's activation again (it reads the state afresh).
  virtual void Activate() = 0;
  // Shows the window again, which brings it to the front and activates it.
  virtual void BringToFront() = 0;
  // Closes the window when it is visible, then destroys it.
  virtual void Destroy() = 0;
};

}  // namespace vantrel
