#pragma once
// Work done as other Linux users sharing a folder (a ward's nurses): each
// step runs in a forked child of the test that has taken the user's ids,
// groups and umask, and hands back a text that the test holds against what
// it expects. Only root may become another user: callers skip otherwise.
// The users need no account: ids with no name do, as the system shows them.

#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/errors.h"

namespace vantrel::testing {

struct OtherUser {
  uid_t uid = 0;
  gid_t gid = 0;               // the primary group
  std::vector<gid_t> groups;   // the others it is in
  mode_t umask = 022;
};

// Runs work() as `user` in a child process and returns the text it
// returned; what it throws comes back as "thrown: <message>", and a child
// that could not become the user or died as "<child failed>". Waits for the
// child to end, however long it takes.
inline QString RunAsUser(const OtherUser& user, const std::function<QString()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return QStringLiteral("<child failed>");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    QByteArray said = "<child failed>";
    if (::setgroups(user.groups.size(), user.groups.data()) == 0 && ::setgid(user.gid) == 0 &&
        ::setuid(user.uid) == 0) {
      ::umask(user.umask);
      try {
        said = work().toUtf8();
      } catch (const PlatformError& e) {
        said = "thrown: " + e.Message().toUtf8();
      } catch (...) {
        said = "thrown";
      }
    }
    for (qsizetype done = 0; done < said.size();) {
      const ssize_t n = ::write(pipe[1], said.constData() + done, static_cast<size_t>(said.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += n;
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  if (child < 0) {
    ::close(pipe[0]);
    return QStringLiteral("<child failed>");
  }
  QByteArray said;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    said.append(buffer, n);
  }
  ::close(pipe[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return QStringLiteral("<child failed>");
  return QString::fromUtf8(said);
}

// Lets every user enter each folder above path (a test's temporary folders
// are its own user's alone), so that other users can reach it.
inline void LetEveryoneReach(const QString& path) {
  for (QString dir = QFileInfo(path).absolutePath(); dir.size() > 1; dir = QFileInfo(dir).absolutePath()) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) == 0) {
      ::chmod(QFile::encodeName(dir).constData(), (st.st_mode & 07777) | 0711);
    }
  }
}

}  // namespace vantrel::testing
