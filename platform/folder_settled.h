#pragma once
// Whether a folder has been still long enough for a case-blind search in it
// to be remembered (MapWindowsPath keeps such searches only for folders whose
// last change lies more than the tick of their file system's clock back).
// Kept apart from paths.h, which nearly everything includes.

#include <QString>

namespace vantrel {

// True when `dir` exists and its last change (an entry added, removed or
// renamed) lies far enough in the past that a search starting now is kept.
bool FolderSettled(const QString& dir);

}  // namespace vantrel
