#pragma once
// Which recording files an index line may name. MIJNPAT is a plain text file
// that anyone can edit, and what its lines name is opened, later also deleted
// and rewritten in place, so a line may only name a recording in a folder the
// program works with.

#include <QString>

#include "core/settings.h"

namespace vantrel {

// A recording named by an index line, mapped onto the host.
struct IndexedRecording {
  QString hostDir;   // the folder
  QString hostPath;  // the file in it
};

// A plain file name ending in ".ecg" (any case) with something before it: no
// backslash or slash, no drive, so it cannot name a file outside its folder,
// and no name Windows reads as a device ("CON.ecg", "com1.ecg"), which names
// no file at all.
bool IsPlainRecordingName(const QString& name);

// Checks and maps the folder and file-name fields of an index line. The name
// must be a plain file name ending in ".ecg" (any case): no "\" or "/", no
// drive, not "." or "..", no device name. The folder must map under the
// prefix (every Windows path does: drive letters, rooted and relative names)
// or be one of the directories the settings name (Dir0 to Dir3, WorkDir), as
// written there.
// Anything else throws InOutError with a message naming the file and folder.
// Whether they exist is left to the caller's open.
IndexedRecording ResolveIndexedRecording(const Settings& settings, const QString& dir, const QString& fileName);

}  // namespace vantrel
