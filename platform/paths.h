#pragma once
// Windows-style paths of the settings, index lines and literals, mapped onto
// the host file system under one prefix.

#include <QString>

namespace vantrel {

// $VANTREL_PREFIX, else ~/.local/share/vantrel. Read on every call so tests
// can point it at a temporary folder.
QString Prefix();

// <prefix>/c/windows: where Vantrel32.ini and the protocol files live.
QString WindowsDirectory();

// Maps a Windows path ("C:\Vantrel32\MIJNPAT", "\x.ecg", "sub/X.ECG") or a host
// path ("/tmp/x") to a host path. A drive letter goes to <prefix>/<letter>/; a
// rooted path without a drive goes to drive C. Relative paths are resolved
// against baseDir (a host path). Each existing component is found whatever its
// case. Returns an empty string when ".." would leave the prefix.
QString MapWindowsPath(const QString& path, const QString& baseDir = QString());

// The directory that relative file names resolve against. The Parts use the
// process's current directory as a hidden parameter; here it is an object
// owned by the state, never a process-wide chdir.
class CurrentDirectory {
 public:
  CurrentDirectory();
  // Sets the directory (Windows or host path). Returns false when it does not
  // exist; the current directory is then unchanged.
  bool Set(const QString& dir);
  // Host path of the current directory.
  QString Path() const { return path_; }
  // Host path of a name relative to the current directory.
  QString Resolve(const QString& name) const;

 private:
  QString path_;
};

}  // namespace vantrel
