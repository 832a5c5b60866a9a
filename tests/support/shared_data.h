#pragma once
// Real recordings for smoke tests live outside the project, in the shared
// data folder beside the checkout. Tests skip when it is not there.

#include <QString>

#include "core/app_state.h"

namespace vantrel::testing {

// Host path of a file of the shared data folder, or an empty string when no
// such folder holds it. Looks in $VANTREL_DATA_DIR, then ../shared/data
// beside the source tree.
QString SharedDataFile(const QString& name);

// Loads record `recordIndex` of a shared recording through the program's
// paging reader. False when the file is not there or lacks that record.
bool LoadSharedRecording(AppState& state, const QString& name, int recordIndex = 0);

}  // namespace vantrel::testing
