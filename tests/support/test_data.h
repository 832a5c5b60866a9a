#pragma once
// Real recordings for smoke tests, kept in tests/data with their source and
// licence. A test that asks for a file that is not there fails: a checkout
// without its data must not pass in silence.

#include <QString>

#include "core/app_state.h"

namespace vantrel::testing {

// Host path of a file of tests/data. A missing file fails the calling test
// and gives an empty string.
QString TestDataFile(const QString& name);

// Loads record `recordIndex` of a recording of tests/data through the
// program's paging reader. False when the file is missing (the test has
// failed then) or lacks that record.
bool LoadTestRecording(AppState& state, const QString& name, int recordIndex = 0);

}  // namespace vantrel::testing
