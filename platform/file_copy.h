#pragma once
// A file copied whole onto another name, never leaving half a copy.
// Every function takes host paths; callers map Windows paths with
// MapWindowsPath (or CurrentDirectory::Resolve) first.

#include <QString>

#include "platform/file_version.h"

namespace vantrel {

// Copies src to dst (through a temporary file, so dst is either the old file
// or the whole copy); keeps the source's modification time and permissions.
// A link at dst is replaced by the copy, its target never written.
// Refuses, leaving both untouched, when dst is the same file as src (same
// device and inode, however reached), when dst exists and failIfExists is set,
// or when src is not a file. The reason goes into errorMessage when given.
// With `sourceVersion`, the copy is made only from the file at that version
// (the one the caller looked at): the open file is the one compared, so what
// is copied is what was looked at.
bool CopyFile(const QString& src, const QString& dst, bool failIfExists,
              QString* errorMessage = nullptr, const FileVersion* sourceVersion = nullptr);

}  // namespace vantrel
