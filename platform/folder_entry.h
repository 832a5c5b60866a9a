#pragma once
// One entry of a host folder found as Windows finds it: whatever its case.

#include <QString>

namespace vantrel {

// Host path of the entry `name` in the host folder hostDir: the existing
// entry of that name whatever its case, else hostDir/name. `name` is one
// name taken as it is (a backslash or a colon in it is part of the name).
QString FolderEntryPath(const QString& hostDir, const QString& name);

}  // namespace vantrel
