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
// - A path that starts with two separators of either kind is a network path:
//   "\\server\share\x" (or "//server/share/x") goes to
//   <prefix>/unc/server/share/x: the share's folder is its root, as a drive's
//   folder is. One without a share ("\\server") gives an empty string.
// - The long-path and device forms "\\?\C:\x" and "\\.\C:\x" are "C:\x",
//   "\\?\UNC\server\share\x" is "\\server\share\x"; any other device
//   ("\\.\COM1", a volume "\\?\C:") is no file or folder: an empty string.
// - Each name loses the dots and spaces it ends in, as on Windows
//   ("C:\Vantrel32." is "C:\Vantrel32"); "." and ".." keep their meaning, and
//   a name of nothing but dots and spaces gives an empty string.
// - A name Windows reads as a device (IsWindowsDeviceName: "NUL",
//   "con.txt", ...) names no file or folder, wherever it stands in the path
//   and in every shape of path: an empty string.
// - A relative path is resolved against baseDir (a host path; when empty, the
//   root of drive C).
// - Each component that exists is found whatever its case (Windows names are
//   case-insensitive); components that do not exist are kept as given. A
//   host entry whose name ends in a dot or a space is found by no Windows
//   name, as on Windows.
// - A path that starts with one "/" is a host path and is only cleaned ("."
//   and ".." folded); its case and names are taken as they are.
// - ".." never climbs above the root of the drive or share it starts on (for
//   a relative path: the drive or share of baseDir when baseDir lies under
//   the prefix); such a path gives an empty string, so no name can reach
//   outside the prefix.
QString MapWindowsPath(const QString& path, const QString& baseDir = QString());

// One name (no separators) as Windows reads it: the dots and spaces it ends
// in are dropped ("Vantrel32." and "Vantrel32 " are "Vantrel32"), while "."
// and ".." keep their meaning. Empty for a name of nothing but dots and
// spaces. MapWindowsPath reads every name of a path so.
QString WindowsName(const QString& name);

// Whether Windows reads the name as one of its devices rather than a file
// or folder: CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9, the digits
// "¹", "²" and "³" too (COM¹), in any case, alone or before a dot and
// whatever follows it ("nul.txt", "COM1.log.bak"), and with the spaces and
// dots a name may end in ("Con ", "CON .txt"). COM0, LPT10 and CONSOLE are
// plain names.
bool IsWindowsDeviceName(QStringView name);

// The drive form of a host path, as the user sees paths and as settings keep
// them: <prefix>/c/Prot/Mine.ini gives "C:\Prot\Mine.ini", the drive folder
// itself "C:\"; <prefix>/unc/nas/data/Ecg gives "\\nas\data\Ecg". Mapped
// back, the form names the same path. A path outside the drives and shares
// under the prefix (or a relative or empty one), or one with a name that no
// Windows path can give (it ends in a dot or a space, holds a backslash,
// or is a device name), is returned as it is, since it has no drive form.
QString WindowsPathOf(const QString& hostPath);

// Host path of a folder named in the settings, an index line or on the
// command line. A relative name is taken from where the program starts (the
// root of drive C, where CurrentDirectory starts), never from the current
// directory, which follows every load: "data" names the same folder at every
// call instead of data/data. Empty for a blank name or one that cannot be
// mapped.
QString FolderHostPath(const QString& dir);

// Host path of the folder named `dir` (as FolderHostPath; a host path is
// taken as it is), created with every missing folder above it when it is not
// there, but never a drive's or a share's own folder: a drive other than C
// whose folder under the prefix is missing is not there, as on Windows; a
// network share is there only when its folder <prefix>/unc/<server>/<share>
// leads (a link followed) to where the share is mounted: a mount point
// (IsMountPoint), or a folder of a network file system other than the
// prefix's, so that nothing is made on a local disk in the place of a share
// that is not mounted. Empty when the name is blank, cannot be mapped, names
// such a drive or share, or the folder still does not exist afterwards.
// Every folder the programs make for a path a user or a file names is made
// here.
QString EnsureFolder(const QString& dir);
// The same where a file is about to be written into the folder: InOutError
// "Cannot create folder "<dir in drive form>"" when EnsureFolder gives none.
void EnsureFolderOrThrow(const QString& dir);

// Whether hostPath leads (a link followed) to a folder something is mounted
// on: the root of a mount, a folder mounted onto another of the same file
// system too.
bool IsMountPoint(const QString& hostPath);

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
