#pragma once
// What the system refuses this user on a file or folder, in words: the one
// place where a refusal of permission gets its text. Several users share a
// ward's work folder; the system's own "Permission denied" tells none of
// them what is missing or whom to ask, so every file error of the platform
// (and the work folder's check at start) says which permission this user
// lacks, on which file or folder, and what the owner or the administrator
// may give. Host paths; the words name Linux users, groups and modes.

#include <QString>

namespace vantrel {

// What a file operation needs of the file and its folder.
enum class FileUse {
  Read,     // read the file
  Write,    // write into the file, or make it when it is not there
  Replace,  // make, replace or remove it in its folder (a whole-file write)
};

// The words that follow "Cannot ... "<file>": " for the system's error err
// met in `use` of the file at hostPath: the system's text and, for a refusal
// (EACCES, EPERM) that this user's permissions explain, what this user may
// not do and what to ask for, e.g. "Permission denied. User nurse2 may not
// read it (-rw-rw---- nurse1:nurse1): ask nurse1 or the administrator to
// give it the folder's group ward with read and write for the group (chgrp
// ward, chmod g+rw)".
QString FileErrorText(int err, const QString& hostPath, FileUse use);

// Empty when this user may read, write and enter the folder hostDir (or it
// is not there: its caller says so); else which of those is missing, the
// folder named `shown` (e.g. "the work folder "C:\Ward""), and what to ask
// for: "User nurse2 may not read, write into or enter the work folder
// "C:\Ward" (drwx--S--- nurse1:ward): ask nurse1 or the administrator to give
// its group ward read, write and enter permission (chmod g+rwx)".
QString FolderAccessLack(const QString& hostDir, const QString& shown);

}  // namespace vantrel
