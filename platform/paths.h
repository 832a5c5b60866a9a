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
// path ("/tmp/x") to a host path.
// - A drive letter goes to <prefix>/<lower-case letter>/; a rooted path
//   without a drive goes to drive C; "\" and "/" both separate.
// - A network path "\\server\share\x" goes to <prefix>/unc/server/share/x:
//   the share's folder is its root, as a drive's folder is. One without a
//   share ("\\server") gives an empty string.
// - A relative path is resolved against baseDir (a host path; when empty, the
//   root of drive C).
// - Each component that exists is found whatever its case (Windows names are
//   case-insensitive); components that do not exist are kept as given.
// - A path that starts with "/" is a host path and is only cleaned ("." and
//   ".." folded); its case is taken as it is.
// - ".." never climbs above the root of the drive or share it starts on (for
//   a relative path: the drive or share of baseDir when baseDir lies under
//   the prefix); such a path gives an empty string, so no name can reach
//   outside the prefix.
QString MapWindowsPath(const QString& path, const QString& baseDir = QString());

// The drive form of a host path, as the user sees paths and as settings keep
// them: <prefix>/c/Prot/Mine.ini gives "C:\Prot\Mine.ini", the drive folder
// itself "C:\"; <prefix>/unc/nas/data/Ecg gives "\\nas\data\Ecg". A path
// outside the drives and shares under the prefix (or a relative or empty
// one) is returned as it is, since it has no drive form.
QString WindowsPathOf(const QString& hostPath);

// Host path of a folder named in the settings, an index line or on the
// command line. A relative name is taken from where the program starts (the
// root of drive C, where CurrentDirectory starts), never from the current
// directory, which follows every load: "data" names the same folder at every
// call instead of data/data. Empty for a blank name or one that cannot be
// mapped.
QString FolderHostPath(const QString& dir);

// Host path of the folder named `dir` (as FolderHostPath), created with every
// missing folder above it when it is not there, but never a drive's or a
// share's own folder: a drive other than C whose folder under the prefix is
// missing is not there, as on Windows; a network share is there only when
// its folder <prefix>/unc/<server>/<share> (a link is followed) is another
// file system than the prefix's, the share mounted there, so that nothing is
// made on the local disk in the place of a share that is not mounted. Empty
// when the name is blank, cannot be mapped, names such a drive or share, or
// the folder still does not exist afterwards.
QString EnsureFolder(const QString& dir);

// The directory that relative file names resolve against. The program treats
// it as the process's current directory; here it is an object owned by the
// state, never a process-wide chdir.
class CurrentDirectory {
 public:
  // Starts at the root of drive C (<prefix>/c).
  CurrentDirectory();
  // Sets the directory (Windows path, relative name or host path). Returns
  // false when it does not exist or cannot be mapped; the current directory
  // is then unchanged.
  bool Set(const QString& dir);
  // Host path of the current directory.
  QString Path() const { return path_; }
  // Host path of a name relative to the current directory (absolute Windows
  // and host paths are mapped as they are). Empty when the name climbs out.
  QString Resolve(const QString& name) const;

 private:
  QString path_;
};

}  // namespace vantrel
