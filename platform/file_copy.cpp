/*
 * Copies a plain file onto another name whole. Status calls first make sure that the source is a
 * plain file and that the destination is not the same file, not a folder, and not an existing file
 * when failIfExists is set. The source is then read through BinaryFile in 1 MiB pieces into a
 * PendingFile, which takes dst's place only at Commit, with the source's mode and modification
 * time. Failures of those layers come as InOutError and become the returned message.
 */
#include "platform/file_copy.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_syscalls.h"
#include "platform/paths.h"
#include "platform/pending_file.h"

namespace vantrel {

bool CopyFile(const QString& src, const QString& dst, bool failIfExists, QString* errorMessage,
              const FileVersion* sourceVersion) {
  auto refuse = [&](const QString& why) {
    if (errorMessage) *errorMessage = why;
    return false;
  };
  struct stat from;
  // errno is read right after the failed stat, so FileErrorText explains that refusal.
  if (src.isEmpty() || !StatPath(src, &from)) {
    return refuse(
        QStringLiteral("Cannot open file \"%1\": %2").arg(WindowsPathOf(src), FileErrorText(errno, src, FileUse::Read)));
  }
  if (!S_ISREG(from.st_mode)) return refuse(QStringLiteral("\"%1\" is not a file").arg(WindowsPathOf(src)));
  struct stat to;
  // A failed status of dst is no error: a missing destination is the usual case.
  if (!dst.isEmpty() && StatPath(dst, &to)) {
    // On Linux copying a file onto itself would empty it.
    if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
      return refuse(QStringLiteral("\"%1\" and \"%2\" are the same file").arg(WindowsPathOf(src), WindowsPathOf(dst)));
    }
    if (failIfExists) return refuse(QStringLiteral("\"%1\" already exists").arg(WindowsPathOf(dst)));
    if (S_ISDIR(to.st_mode)) return refuse(QStringLiteral("\"%1\" is a folder").arg(WindowsPathOf(dst)));
  }
  try {
    BinaryFile in(src, BinaryFile::Mode::Read);
    // The descriptor's own version is compared, not a new status by name, so a file renamed in
    // between is caught.
    if (sourceVersion && !(in.VersionAtOpen() == *sourceVersion)) {
      return refuse(QStringLiteral("\"%1\" was stored anew or written into by another program since it was read: "
                                   "not copied")
                        .arg(WindowsPathOf(src)));
    }
    PendingFile out(dst, LinkAtPath::Replace);
    std::vector<char> buffer(1 << 20);
    for (;;) {
      const qint64 got = in.ReadUpTo(buffer.data(), static_cast<qint64>(buffer.size()));
      if (got <= 0) break;
      out.Write(buffer.data(), got);
    }
    // Set before Commit, so the finished copy appears with these already.
    out.SetMode(from.st_mode);
    out.SetModificationTime(from.st_mtim);
    out.Commit();
  } catch (const InOutError& e) {
    return refuse(e.Message());
  }
  return true;
}

}  // namespace vantrel
