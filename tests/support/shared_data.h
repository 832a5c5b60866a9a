#pragma once
// Real recordings for smoke tests live outside the project, in the shared
// data folder beside the checkout. Tests skip when it is not there.

#include <QString>

namespace vantrel::testing {

// Host path of a file of the shared data folder, or an empty string when no
// such folder holds it. Looks in $VANTREL_DATA_DIR, then ../shared/data
// beside the source tree, then /work/shared/data.
QString SharedDataFile(const QString& name);

}  // namespace vantrel::testing
