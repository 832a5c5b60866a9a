#include "platform/file_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <QStringList>

#include "platform/file_syscalls.h"

namespace vantrel {
namespace {

// Permission bits as a class of the mode holds them, and as access() asks.
constexpr int kRead = R_OK;
constexpr int kWrite = W_OK;
constexpr int kEnter = X_OK;

QString UserName(uid_t uid) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return QString::fromLocal8Bit(found->pw_name);
  }
  return QString::number(uid);
}

QString GroupName(gid_t gid) {
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    return QString::fromLocal8Bit(found->gr_name);
  }
  return QString::number(gid);
}

bool InGroup(gid_t gid) {
  if (::getegid() == gid) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<size_t>(i)] == gid) return true;
  }
  return false;
}

// The bits of `wanted` that this user (its effective ids) lacks on path.
int Lacking(const QByteArray& path, int wanted) {
  int lacks = 0;
  for (const int bit : {kRead, kWrite, kEnter}) {
    if ((wanted & bit) && ::faccessat(AT_FDCWD, path.constData(), bit, AT_EACCESS) != 0) lacks |= bit;
  }
  return lacks;
}

// As `ls -l` shows it: "drwxrws---".
QString ModeText(mode_t mode) {
  QString text = S_ISDIR(mode) ? QStringLiteral("d") : S_ISLNK(mode) ? QStringLiteral("l") : QStringLiteral("-");
  const auto triple = [&](int shift, mode_t special, char set, char unset) {
    text += (mode >> shift) & 4 ? QLatin1Char('r') : QLatin1Char('-');
    text += (mode >> shift) & 2 ? QLatin1Char('w') : QLatin1Char('-');
    const bool x = (mode >> shift) & 1;
    if (mode & special) {
      text += QLatin1Char(x ? set : unset);
    } else {
      text += x ? QLatin1Char('x') : QLatin1Char('-');
    }
  };
  triple(6, S_ISUID, 's', 'S');
  triple(3, S_ISGID, 's', 'S');
  triple(0, S_ISVTX, 't', 'T');
  return text;
}

// "a", "a or b", "a, b or c".
QString Joined(const QStringList& parts, const QString& last) {
  if (parts.size() < 2) return parts.join(QString());
  return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + last + parts.last();
}

// What one may not do: "read, write into or enter" (a folder), "read or write".
QString Deeds(int bits, bool folder) {
  QStringList deeds;
  if (bits & kRead) deeds << QStringLiteral("read");
  if (bits & kWrite) deeds << (folder ? QStringLiteral("write into") : QStringLiteral("write"));
  if (bits & kEnter) deeds << QStringLiteral("enter");
  return Joined(deeds, QStringLiteral(" or "));
}

// The permissions one asks for: "read, write and enter".
QString Permissions(int bits) {
  QStringList words;
  if (bits & kRead) words << QStringLiteral("read");
  if (bits & kWrite) words << QStringLiteral("write");
  if (bits & kEnter) words << QStringLiteral("enter");
  return Joined(words, QStringLiteral(" and "));
}

QString Letters(int bits) {
  QString letters;
  if (bits & kRead) letters += QLatin1Char('r');
  if (bits & kWrite) letters += QLatin1Char('w');
  if (bits & kEnter) letters += QLatin1Char('x');
  return letters;
}

QString Described(const struct stat& st) {
  return QStringLiteral("%1 %2:%3").arg(ModeText(st.st_mode), UserName(st.st_uid), GroupName(st.st_gid));
}

// "User <me> may not <deeds> <name> (<mode> <owner>:<group>): <what to ask
// for>". `subject` is the status of what `name` names, `lacks` the
// permissions this user lacks on it, `folder` the status of the folder whose
// users share it: its group where its group may write, else every user
// where all may. What is asked for is what those users share (read and
// write; a folder's enter too), not only what this user lacked: the next
// step needs the rest. Without the part after the colon where the classes
// of the mode already give it (an access list refuses, say).
QString LackText(const QString& name, const struct stat& subject, int lacks, const struct stat& folder) {
  const uid_t me = ::geteuid();
  const QString head = QStringLiteral("User %1 may not %2 %3 (%4)")
                           .arg(UserName(me), Deeds(lacks, S_ISDIR(subject.st_mode)), name, Described(subject));
  // Asked for: what the folder's users share, whatever this user lacks of it.
  const int shared = S_ISDIR(subject.st_mode) ? kRead | kWrite | kEnter : kRead | kWrite;
  const QString permissions = Permissions(shared);
  const QString letters = Letters(shared);
  const auto classHas = [&](int shift) { return (static_cast<int>(subject.st_mode >> shift) & shared) == shared; };
  if (subject.st_uid == me) {
    if (classHas(6)) return head;
    return head + QStringLiteral(": it is yours; give yourself %1 permission (chmod u+%2)").arg(permissions, letters);
  }
  const bool groupShares = (folder.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP);
  const bool everyoneShares = (folder.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH);
  QString fix;
  if (!groupShares && everyoneShares) {
    if (!classHas(0)) fix = QStringLiteral("to give every user %1 permission (chmod o+%2)").arg(permissions, letters);
  } else {
    const QString group = GroupName(folder.st_gid);
    if (subject.st_gid != folder.st_gid) {
      fix = QStringLiteral("to give it the folder's group %1 with %2 for the group (chgrp %1, chmod g+%3)")
                .arg(group, permissions, letters);
    } else if (!classHas(3)) {
      fix = QStringLiteral("to give its group %1 %2 permission (chmod g+%3)").arg(group, permissions, letters);
    }
    if (!InGroup(folder.st_gid)) {
      fix += fix.isEmpty() ? QStringLiteral("to put user %1 in the group %2").arg(UserName(me), group)
                           : QStringLiteral(", and to put user %1 in that group").arg(UserName(me));
    }
  }
  if (fix.isEmpty()) return head;
  return head + QStringLiteral(": ask %1 or the administrator ").arg(UserName(subject.st_uid)) + fix;
}

// Why this user may not use the file at path as `use` needs, or empty.
QString PermissionLack(const QString& hostPath, FileUse use) {
  const QByteArray path = Native(hostPath);
  const qsizetype slash = path.lastIndexOf('/');
  const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
  struct stat folder {};
  if (::stat(dir.constData(), &folder) != 0) return {};
  struct stat file {};
  const bool exists = ::stat(path.constData(), &file) == 0;
  const bool makes = use == FileUse::Replace || (use == FileUse::Write && !exists);
  if (const int lacks = Lacking(dir, kEnter | (makes ? kWrite : 0)); lacks != 0) {
    return LackText(QStringLiteral("its folder"), folder, lacks, folder);
  }
  const int needs = use == FileUse::Read ? kRead : use == FileUse::Write && exists ? kWrite : 0;
  if (const int lacks = exists ? Lacking(path, needs) : 0; lacks != 0) {
    return LackText(QStringLiteral("it"), file, lacks, folder);
  }
  struct stat entry {};
  const uid_t me = ::geteuid();
  if (use == FileUse::Replace && (folder.st_mode & S_ISVTX) && me != 0 && folder.st_uid != me &&
      ::lstat(path.constData(), &entry) == 0 && entry.st_uid != me) {
    return QStringLiteral("User %1 may not replace or remove it (%2): its folder (%3) has the sticky bit, with which "
                          "only a file's owner may; ask %4 or the administrator to take that bit off the folder "
                          "(chmod -t)")
        .arg(UserName(me), Described(entry), Described(folder), UserName(folder.st_uid));
  }
  return {};
}

}  // namespace

QString FileErrorText(int err, const QString& hostPath, FileUse use) {
  const QString text = ErrorText(err);
  if (err != EACCES && err != EPERM) return text;
  const QString lack = PermissionLack(hostPath, use);
  return lack.isEmpty() ? text : text + QStringLiteral(". ") + lack;
}

QString FolderAccessLack(const QString& hostDir, const QString& shown) {
  const QByteArray dir = Native(hostDir);
  struct stat folder {};
  if (::stat(dir.constData(), &folder) != 0) {
    if (errno != EACCES) return {};
    return QStringLiteral("User %1 may not enter a folder above %2").arg(UserName(::geteuid()), shown);
  }
  if (!S_ISDIR(folder.st_mode)) return {};
  const int lacks = Lacking(dir, kRead | kWrite | kEnter);
  return lacks == 0 ? QString() : LackText(shown, folder, lacks, folder);
}

}  // namespace vantrel
