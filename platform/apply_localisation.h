#pragma once
// Puts a window's texts and placement on a form.

#include <vector>

#include "platform/localisation.h"

namespace vantrel {

class TForm;

// Places the form (SetBounds; a missing width or height keeps the form's),
// sets its caption and then each entry on the first child object of that
// name that can take the property: QAbstractButton, QLabel, QGroupBox,
// QAction / QMenu (Caption, Hint), QLineEdit (Text), any widget (Hint).
// Names the form lacks, or controls that cannot take the property, are
// passed over and, when `unplaced` is given, listed there. Returns the
// number of entries set.
int ApplyLocalisation(TForm& form, const WindowLocalisation& localisation,
                      std::vector<LocalisedEntry>* unplaced = nullptr);

}  // namespace vantrel
