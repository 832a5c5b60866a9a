/*
 * Gives one test its own prefix folder. The constructor saves VANTREL_PREFIX and points it at a
 * new temporary folder. The helpers build files, drives, shares and small disks under that folder.
 * Each mount is recorded in mounts_ and each temporary mount folder in shares_ as it is made. The
 * destructor detaches every recorded mount before deleting the tree, so the mount points are plain
 * folders again by then, and finally restores the variable.
 */
#include "tests/support/temp_prefix.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel::testing {

TempPrefix::TempPrefix() {
  // Whether the variable was set is kept apart from its value, so an unset variable is unset again
  // afterwards rather than left set to an empty value.
  hadOld_ = qEnvironmentVariableIsSet("VANTREL_PREFIX");
  old_ = qgetenv("VANTREL_PREFIX");
  qputenv("VANTREL_PREFIX", QFile::encodeName(dir_.path()));
  QDir().mkpath(WindowsDir());
}

TempPrefix::~TempPrefix() {
  // MNT_DETACH takes each mount away even while a file on it is still open.
  for (const QByteArray& mount : mounts_) ::umount2(mount.constData(), MNT_DETACH);
  // Tests leave names that are not UTF-8 (a Latin-1 "Müller"), which the
  // toolkit's removal cannot name; the tree goes by its bytes first.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(dir_.path()).toStdString()), ignored);
  if (hadOld_) {
    qputenv("VANTREL_PREFIX", old_);
  } else {
    qunsetenv("VANTREL_PREFIX");
  }
}

QString TempPrefix::Drive(char letter) const {
  // Drive('C') gives <prefix>/c; the letter is lowered as a Latin-1 character.
  return Path() + '/' + QChar::fromLatin1(letter).toLower();
}

QString TempPrefix::WriteFile(const QString& relativePath, const QByteArray& bytes) const {
  const QString path = Path() + '/' + relativePath;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // A file that cannot be opened is left unwritten, and the path is returned all the same.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  return path;
}

QString TempPrefix::MountShare(const QString& server, const QString& share, ShareMount how) {
  if (::geteuid() != 0) return {};
  const QString shareDir = Path() + QStringLiteral("/unc/") + server + '/' + share;
  QString folder = shareDir;
  if (how == ShareMount::Linked) {
    auto mountPoint = std::make_unique<QTemporaryDir>();
    if (!mountPoint->isValid()) return {};
    folder = mountPoint->path();
    shares_.push_back(std::move(mountPoint));
  }
  // For Linked only the server folder is made, since QFile::link must create shareDir itself as
  // the link; for OnFolder the share folder is the mount point.
  if (!QDir().mkpath(how == ShareMount::Linked ? QFileInfo(shareDir).path() : shareDir)) return {};
  const QByteArray native = QFile::encodeName(folder);
  // size=1m caps the share at one mebibyte; the flags keep set-user-ID bits, device files and
  // execution off it.
  if (::mount("tmpfs", native.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=1m") != 0) return {};
  // Recorded before linking, so a failed link still leaves the mount for the destructor to detach.
  mounts_.push_back(native);
  if (how == ShareMount::Linked && !QFile::link(folder, shareDir)) return {};
  return folder;
}

QString TempPrefix::EmptyMountPoint(const QString& server, const QString& share) {
  auto folder = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vantrel-share-XXXXXX"));
  struct stat there {};
  struct stat here {};
  // The folder must be on another device than the prefix (st_dev differs); with the prefix itself
  // in /dev/shm both match and the call returns empty.
  if (!folder->isValid() || ::stat(QFile::encodeName(folder->path()).constData(), &there) != 0 ||
      ::stat(QFile::encodeName(Path()).constData(), &here) != 0 || there.st_dev == here.st_dev) {
    return {};
  }
  const QString serverDir = Path() + QStringLiteral("/unc/") + server;
  if (!QDir().mkpath(serverDir) || !QFile::link(folder->path(), serverDir + '/' + share)) return {};
  // Kept in shares_ until the object goes, so the folder the link points at lives as long as the
  // prefix.
  shares_.push_back(std::move(folder));
  return shares_.back()->path();
}

QString TempPrefix::MountDisk(const QString& relativeFolder, qint64 bytes) {
  if (::geteuid() != 0) return {};
  const QString folder = Path() + '/' + relativeFolder;
  if (!QDir().mkpath(folder)) return {};
  const QByteArray native = QFile::encodeName(folder);
  // For bytes = 65536 the options read "size=65536".
  const QByteArray options = "size=" + QByteArray::number(bytes);
  if (::mount("tmpfs", native.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) != 0) {
    return {};
  }
  mounts_.push_back(native);
  return folder;
}

bool TempPrefix::FillDiskLeaving(const QString& folder, qint64 room) {
  struct statvfs fs {};
  if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return false;
  const qint64 block = qint64(fs.f_bsize);
  // Free space is the blocks available to unprivileged users times f_bsize.
  const qint64 free = qint64(fs.f_bavail) * block;
  if (free < room) return false;
  QFile filler(folder + QStringLiteral("/.filler"));
  // Append adds to a filler that an earlier call left in the same folder.
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray chunk(int(block), 'x');
  // Writes (free - room) / block whole blocks: with 4096-byte blocks, 1,000,000 free and room
  // 100,000, that is 219 blocks, or 897,024 bytes.
  for (qint64 left = (free - room) / block; left > 0; --left) {
    if (filler.write(chunk) != chunk.size()) return false;
  }
  // True only when every chunk was written in full and the buffer then flushed.
  return filler.flush();
}

}  // namespace vantrel::testing
