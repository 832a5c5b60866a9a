#include "platform/event_barrier.h"

#include <exception>

#include "platform/dialogs.h"
#include "platform/errors.h"

namespace vantrel {

void ShowErrorMessage(const QString& message) {
  try {
    Dialogs().MessageDlg(message, MsgKind::Error, mbOK);
  } catch (...) {
    // Nothing more can be done for the user; the event loop must go on.
  }
}

bool RunGuarded(const std::function<void()>& handler) {
  if (!handler) return true;
  try {
    handler();
    return true;
  } catch (const Cancelled&) {
    // The user said so at a question: nothing to show.
  } catch (const PlatformError& e) {
    ShowErrorMessage(e.Message());
  } catch (const std::exception& e) {
    ShowErrorMessage(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowErrorMessage(QStringLiteral("Unknown error"));
  }
  return false;
}

bool ReportFirstError::Run(const std::function<void()>& action) {
  try {
    if (action) action();
    return true;
  } catch (const PlatformError& e) {
    if (!reported_) ShowErrorMessage(e.Message());
    reported_ = true;
  }
  return false;
}

}  // namespace vantrel
