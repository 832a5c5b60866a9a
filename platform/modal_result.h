#pragma once
// Modal results: what ShowModal and the message boxes return. The values are
// the original's, so a form may also set a number of its own.

namespace vantrel {

enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

}  // namespace vantrel
