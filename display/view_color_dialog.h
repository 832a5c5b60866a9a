#pragma once
// The colour dialog of the viewer's colour buttons. Kept in its own file:
// the dialog service's header and the canvas's font header both declare a
// FontStyle, so no file may include both.

#include <optional>

namespace vantrel {

// The colour dialog preset with `initial` (0x00BBGGRR); nothing when cancelled.
std::optional<int> ChooseViewColor(int initial);

}  // namespace vantrel
