#pragma once
// A throw-away file-system prefix for one test: a temporary folder that
// VANTREL_PREFIX points at while the object lives, with <prefix>/c/windows
// already made. The previous value of VANTREL_PREFIX comes back afterwards.

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vantrel::testing {

class TempPrefix {
 public:
  TempPrefix();
  ~TempPrefix();
  TempPrefix(const TempPrefix&) = delete;
  TempPrefix& operator=(const TempPrefix&) = delete;

  // The prefix folder (host path, no trailing "/").
  QString Path() const { return dir_.path(); }
  // <prefix>/c/windows.
  QString WindowsDir() const { return Path() + "/c/windows"; }
  // <prefix>/<letter> (lower case), the folder of a drive.
  QString Drive(char letter) const;
  // Writes bytes to <prefix>/<relativePath>, making the folders above it.
  QString WriteFile(const QString& relativePath, const QByteArray& bytes) const;
  // How MountShare makes the share reachable.
  enum class ShareMount {
    Linked,    // <prefix>/unc/<server>/<share> is a link to where it is mounted
    OnFolder,  // it is mounted on <prefix>/unc/<server>/<share> itself
  };
  // Stands in for the network share \\server\share mounted for the program:
  // a new empty file system (tmpfs) mounted on a temporary folder or on the
  // share's folder, unmounted with the prefix. Returns the folder of the
  // mount; empty when this process may not mount (it is not root), and the
  // caller then skips.
  QString MountShare(const QString& server, const QString& share, ShareMount how = ShareMount::Linked);
  // Stands in for a share whose mount point is empty: <prefix>/unc/<server>/<share>
  // becomes a link to a new empty folder on another file system than the
  // prefix's (in /dev/shm), as a mount point of the root file system looks to
  // a prefix on a file system of its own while nothing is mounted there.
  // Returns that folder; empty when this machine offers no such file system
  // (the caller then skips).
  QString EmptyMountPoint(const QString& server, const QString& share);
  // Stands in for a small disk: a new file system (tmpfs) of `bytes`
  // mounted on <prefix>/<relativeFolder> (made when missing), unmounted with
  // the prefix. Returns the folder; empty when this process may not mount (it
  // is not root), and the caller then skips.
  QString MountDisk(const QString& relativeFolder, qint64 bytes);
  // Fills the file system `folder` is on with the file <folder>/.filler
  // until no more than `room` bytes are free (a whole number of its blocks).
  // False when it could not.
  static bool FillDiskLeaving(const QString& folder, qint64 room);

 private:
  QTemporaryDir dir_;
  std::vector<std::unique_ptr<QTemporaryDir>> shares_;
  std::vector<QByteArray> mounts_;
  bool hadOld_ = false;
  QByteArray old_;
};

}  // namespace vantrel::testing
