/*
 * Passes the preset colour to the dialog service and returns its choice.
 */
#include "display/view_color_dialog.h"

#include "platform/dialogs.h"

namespace vantrel {

std::optional<int> ChooseViewColor(int initial) { return Dialogs().ChooseColor(initial); }

}  // namespace vantrel
