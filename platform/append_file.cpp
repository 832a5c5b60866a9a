#include "platform/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_syscalls.h"
#include "platform/paths.h"
#include "platform/pending_file.h"

namespace vantrel {

void OpenForAppend(QFile& file, const QString& path) {
  const QByteArray native = Native(path);
  // A link that a racing program puts back at once is replaced a few times,
  // then refused: the log is never worth a loop without end.
  for (int attempt = 0; attempt < 10; ++attempt) {
    // O_NOFOLLOW: a symbolic link at the name fails the open (ELOOP), even
    // one that leads nowhere, which O_CREAT would otherwise make a file at.
    // O_NONBLOCK: a named pipe with no reader fails at once instead of
    // waiting for one.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(native.constData(), kFlags, 0666);
    if (fd < 0) {
      if (errno != ELOOP) {
        throw InOutError(QStringLiteral("Cannot open file \"%1\": %2")
                             .arg(WindowsPathOf(path), FileErrorText(errno, path, FileUse::Write)));
      }
    } else {
      struct stat st {};
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw InOutError(QStringLiteral("Cannot open file \"%1\": not a regular file").arg(WindowsPathOf(path)));
      }
      if (st.st_nlink == 1) {
        ShareWithFolder(fd, QFileInfo(path).absolutePath());
        if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
          ::close(fd);
          throw InOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(WindowsPathOf(path), file.errorString()));
        }
        return;
      }
      ::close(fd);
      // No name left (removed meanwhile): open again, which makes it.
      if (st.st_nlink == 0) continue;
    }
    // A link, or a file with other names: an empty file of ours is renamed
    // into its place, so that the link's target or the file's other names
    // are never written.
    PendingFile replacement(path, LinkAtPath::Replace);
    replacement.Commit();
  }
  throw InOutError(QStringLiteral("Cannot open file \"%1\": it is a link").arg(WindowsPathOf(path)));
}

}  // namespace vantrel
