#include "platform/paths.h"
#include "platform/folder_entry.h"
#include "platform/errors.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/directory_scan.h"
#include "platform/folder_settled.h"
#include "platform/files.h"
#include "platform/text_trim.h"

namespace vantrel {
namespace {

bool IsDir(const QString& hostPath) {
  struct stat st;
  return ::stat(QFile::encodeName(hostPath).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The tick of the clock that stamps changes in dir, with room to spare.
// The local file systems of Linux stamp them from the kernel's clock,
// which ticks at least every 10 ms; network shares and FAT may count in
// seconds, or by another machine's clock.
std::chrono::nanoseconds SettleTime(const QString& dir) {
  struct statfs fs;
  if (::statfs(QFile::encodeName(dir).constData(), &fs) == 0) {
    switch (fs.f_type) {
      case EXT4_SUPER_MAGIC:  // also ext2 and ext3
      case XFS_SUPER_MAGIC:
      case BTRFS_SUPER_MAGIC:
      case F2FS_SUPER_MAGIC:
      case TMPFS_MAGIC:
      case OVERLAYFS_SUPER_MAGIC:
        return std::chrono::milliseconds(50);
      default:
        break;
    }
  }
  return std::chrono::seconds(3);
}

// Whether dir, as it is now (st), had last changed more than SettleTime
// before `when`.
bool SettledBy(const QString& dir, const struct stat& st, const struct timespec& when) {
  return Nanoseconds(st.st_ctim) + SettleTime(dir).count() < Nanoseconds(when);
}

// What the last case-blind searches found, each kept while its folder is
// unchanged, so that a name looked up again and again (ident.xml at every
// activation) costs one status call instead of a pass over thousands of
// entries. Every entry added, removed or renamed in a folder sets the
// folder's change time to the time of the change, and no program can set it
// back. A folder changed less than SettleTime before the pass is not kept: a
// later change within the same tick of the file system's clock could leave
// the change time as it was.
class RememberedSearches {
 public:
  // The answer for `name` in dir while dir is as it was; false when unknown.
  bool Find(const QString& dir, const QString& name, QString* found) const {
    struct stat st;
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0) return false;
    const std::lock_guard lock(mutex_);
    for (const Search& s : searches_) {
      if (s.dir == dir && s.name == name && Same(s, st)) {
        *found = s.found;
        return true;
      }
    }
    return false;
  }

  // Keeps what a pass that started at `started` found, when dir (as it is
  // now, st) had settled by then.
  void Keep(const QString& dir, const QString& name, const QString& found, const struct stat& st,
            const struct timespec& started) {
    if (!SettledBy(dir, st, started)) return;
    Search search{dir, name, found, st.st_dev, st.st_ino, st.st_ctim};
    const std::lock_guard lock(mutex_);
    for (Search& s : searches_) {
      if (s.dir == dir && s.name == name) {
        s = std::move(search);
        return;
      }
    }
    if (searches_.size() == kKept) searches_.erase(searches_.begin());
    searches_.push_back(std::move(search));
  }

 private:
  static constexpr size_t kKept = 16;

  struct Search {
    QString dir;
    QString name;
    QString found;
    dev_t device;
    ino_t inode;
    struct timespec changed;
  };

  static bool Same(const Search& s, const struct stat& st) {
    return s.device == st.st_dev && s.inode == st.st_ino && s.changed.tv_sec == st.st_ctim.tv_sec &&
           s.changed.tv_nsec == st.st_ctim.tv_nsec;
  }

  mutable std::mutex mutex_;  // lookups run on more than one thread
  std::vector<Search> searches_;
};

constexpr int kMostSpellingLetters = 8;
constexpr qint64 kFolderBytesPerSpelling = 128;

qint64 FolderBytes(const QString& dir) {
  struct stat st;
  return ::stat(QFile::encodeName(dir).constData(), &st) == 0 ? static_cast<qint64>(st.st_size) : 0;
}

// The name under which `name` exists in the folder `dir`, whatever its case;
// empty when there is none. The exact spelling wins; among other spellings
// the first in code-point order, whatever order the folder lists them in.
// A name that is not there costs one lstat and one pass over the folder
// (one stat while the folder stays as it was at the last pass), or, for a
// short name in a large folder, one lstat for each of its spellings.
QString FindEntry(const QString& dir, const QString& name) {
  if (EntryExists(dir + '/' + name)) return name;
  static RememberedSearches remembered;
  QString answer;
  if (remembered.Find(dir, name, &answer)) return answer;
  struct timespec started {};
  ::clock_gettime(CLOCK_REALTIME, &started);
  bool searched = false;
  // A short name in a large folder (ident.xml beside thousands of
  // recordings): its few spellings cost an lstat each, where a pass reads
  // the whole folder (about 10 ns a byte of the folder's size against about
  // 1 us a name).
  const std::vector<QString> spellings = CaseSpellings(name, kMostSpellingLetters);
  if (!spellings.empty() && FolderBytes(dir) >= static_cast<qint64>(spellings.size()) * kFolderBytesPerSpelling) {
    const auto it = std::find_if(spellings.begin(), spellings.end(),
                                 [&](const QString& spelling) { return EntryExists(dir + '/' + spelling); });
    if (it != spellings.end()) answer = *it;
    searched = true;
  } else {
    const CaseBlindName wanted(name);
    std::string found;
    bool any = false;
    searched = ScanDirectory(dir, [&](std::string_view entry, EntryKind) {
      if (wanted.Matches(entry) && (!any || entry < found)) {
        found.assign(entry);
        any = true;
      }
      return true;
    });
    if (any) answer = QFile::decodeName(QByteArray(found.data(), static_cast<qsizetype>(found.size())));
  }
  struct stat st;
  if (searched && ::stat(QFile::encodeName(dir).constData(), &st) == 0) {
    remembered.Keep(dir, name, answer, st, started);
  }
  return answer;
}

bool IsAsciiLetter(QChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The folder under the prefix that network paths map into:
// \\server\share\x is <prefix>/unc/server/share/x.
constexpr QLatin1StringView kNetworkFolder("unc");

bool InNetworkFolder(const QString& host, const QString& prefix) {
  return host.startsWith(prefix + '/' + kNetworkFolder + '/');
}

bool IsSeparator(QChar c) { return c == '\\' || c == '/'; }

bool IsDots(const QString& name) { return name == QLatin1String(".") || name == QLatin1String(".."); }

// A path whose "\\" and "/" are all "/" without the long-path or device
// form it may start with: "//?/C:/x" and "//./C:/x" are "C:/x",
// "//?/UNC/server/share/x" is "//server/share/x". Any other device
// ("//./COM1", a volume such as "//?/C:") is no file or folder: empty. A path
// of another shape is returned as it is.
QString WithoutDeviceForm(const QString& path) {
  const bool deviceForm =
      path.startsWith(QLatin1String("//")) && path.size() >= 3 && (path[2] == '.' || path[2] == '?') &&
      (path.size() == 3 || path[3] == '/');
  if (!deviceForm) return path;
  const QString device = path.mid(4);
  if (device.size() >= 3 && IsAsciiLetter(device[0]) && device[1] == ':' && device[2] == '/') return device;
  if (device.section('/', 0, 0).compare(QLatin1String("UNC"), Qt::CaseInsensitive) == 0) {
    return QStringLiteral("//") + device.mid(4);
  }
  return {};
}

// The root a host path under the prefix stands on, as a drive's root is on
// Windows: <prefix>/<letter> for a drive, <prefix>/unc/<server>/<share> for
// a network share (or as much of it as the path has). Empty for a path that
// is not under the prefix.
QString RootFolderOf(const QString& host, const QString& prefix) {
  if (!host.startsWith(prefix + '/')) return {};
  const QStringList parts = host.mid(prefix.size() + 1).split('/');
  const qsizetype depth = parts[0] == kNetworkFolder ? 3 : 1;
  return prefix + '/' + parts.mid(0, std::min(depth, parts.size())).join('/');
}

// The folder ".." may not climb above for a relative path resolved against
// `base`: its drive's or share's folder under the prefix, or "/" for a base
// outside it.
QString ClimbLimitOf(const QString& base, const QString& prefix) {
  if (base == prefix) return prefix;
  const QString root = RootFolderOf(base, prefix);
  return root.isEmpty() ? QStringLiteral("/") : root;
}

}  // namespace

QString WindowsName(const QString& name) {
  if (name == QLatin1String(".") || name == QLatin1String("..")) return name;
  qsizetype end = name.size();
  while (end > 0 && (name[end - 1] == '.' || name[end - 1] == ' ')) --end;
  return name.left(end);
}

QString Prefix() {
  const QByteArray env = qgetenv("VANTREL_PREFIX");
  if (!env.isEmpty()) return QDir::cleanPath(QFile::decodeName(env));
  return QDir::homePath() + "/.local/share/vantrel";
}

QString WindowsDirectory() { return Prefix() + "/c/windows"; }

bool FolderSettled(const QString& dir) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct stat st;
  return ::stat(QFile::encodeName(dir).constData(), &st) == 0 && SettledBy(dir, st, now);
}

QString MapWindowsPath(const QString& path, const QString& baseDir) {
  // Two separators of either kind start a network path, one "/" a host path.
  const bool network = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  if (path.startsWith('/') && !network) return QDir::cleanPath(path);

  const QString prefix = Prefix();
  QString rest = path;
  rest.replace('\\', '/');
  if (network) {
    rest = WithoutDeviceForm(rest);
    if (rest.isEmpty()) return QString();
  }

  QString start;  // host folder the components are taken from
  QString limit;  // ".." may not climb above it
  if (rest.size() >= 2 && rest[1] == ':' && IsAsciiLetter(rest[0])) {
    start = prefix + '/' + rest[0].toLower();
    limit = start;
    rest = rest.mid(2);  // "C:x" is taken as "C:\x"
  } else if (rest.startsWith(QLatin1String("//"))) {
    // The share's folder is its root, as a drive's folder is; the server and
    // the share are found whatever their case, as every name is.
    const QStringList parts = rest.split('/', Qt::SkipEmptyParts);
    if (parts.size() < 2) return QString();
    const QString server = WindowsName(parts[0]);
    const QString share = WindowsName(parts[1]);
    if (server.isEmpty() || share.isEmpty() || IsDots(server) || IsDots(share) || IsWindowsDeviceName(server) ||
        IsWindowsDeviceName(share)) {
      return QString();
    }
    start = FolderEntryPath(FolderEntryPath(prefix + '/' + kNetworkFolder, server), share);
    limit = start;
    rest = parts.mid(2).join('/');
  } else if (rest.startsWith('/')) {
    start = prefix + "/c";
    limit = start;
  } else {
    start = QDir::cleanPath(baseDir.isEmpty() ? prefix + "/c" : baseDir);
    limit = ClimbLimitOf(start, prefix);
  }

  // Each step remembers whether it exists, so ".." knows whether the folder
  // it returns to can still be searched.
  struct Step {
    QString host;
    bool exists;
    bool device = false;  // a name Windows reads as a device
  };
  std::vector<Step> steps;
  steps.push_back({start, true});  // a missing start folder simply finds nothing

  const QStringList parts = rest.split('/', Qt::SkipEmptyParts);
  for (const QString& given : parts) {
    const QString part = WindowsName(given);
    if (part.isEmpty()) return QString();  // a name of dots and spaces names nothing
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      if (steps.size() > 1) {
        steps.pop_back();
        continue;
      }
      // Above the starting folder: allowed only while it stays within limit.
      const QString here = steps.back().host;
      if (here == limit || here == QLatin1String("/")) return QString();
      const QString parent = QFileInfo(here).path();
      if (!(parent == limit || parent.startsWith(limit == "/" ? limit : limit + '/'))) return QString();
      steps.back() = {parent, IsDir(parent)};
      continue;
    }
    const Step& last = steps.back();
    const QString dirPrefix = last.host == QLatin1String("/") ? QString() : last.host;
    // A device name is looked up nowhere: it names no entry of any folder.
    if (IsWindowsDeviceName(part)) {
      steps.push_back({dirPrefix + '/' + part, false, true});
      continue;
    }
    QString found;
    if (last.exists) found = FindEntry(last.host, part);
    if (found.isEmpty()) {
      steps.push_back({dirPrefix + '/' + part, false});
    } else {
      steps.push_back({dirPrefix + '/' + found, true});
    }
  }
  // A device name that ".." took back out of the path names nothing, as on
  // Windows ("C:\NUL\..\x" is "C:\x"); one that stays makes the path a device.
  if (std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.device; })) return QString();
  return steps.back().host;
}

bool IsWindowsDeviceName(QStringView name) {
  // Windows compares the part before the first dot (or a colon, which
  // starts a stream's name), without the spaces it ends in.
  qsizetype end = 0;
  while (end < name.size() && name[end] != u'.' && name[end] != u':') ++end;
  while (end > 0 && name[end - 1] == u' ') --end;
  if (end != 3 && end != 4) return false;
  const auto startsAs = [&](const char* word) {
    for (int i = 0; i < 3; ++i) {
      char16_t c = name[i].unicode();
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
      if (c != char16_t(word[i])) return false;
    }
    return true;
  };
  if (end == 3) return startsAs("CON") || startsAs("PRN") || startsAs("AUX") || startsAs("NUL");
  const char16_t digit = name[3].unicode();
  // Windows takes the Latin-1 superscripts one to three for digits too.
  const bool portDigit =
      (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
  return portDigit && (startsAs("COM") || startsAs("LPT"));
}

QString WindowsPathOf(const QString& hostPath) {
  if (!hostPath.startsWith('/')) return hostPath;
  const QString path = QDir::cleanPath(hostPath);
  const QString prefix = Prefix();
  if (!path.startsWith(prefix + '/')) return hostPath;
  const QString rest = path.mid(prefix.size() + 1);  // "c/Prot/Mine.ini"
  // A name Windows would read as another (one that ends in a dot or a space),
  // as two (one holding a backslash) or as a device has no Windows form:
  // mapped back, the form would name another file, or none.
  for (const QString& name : rest.split('/')) {
    if (WindowsName(name) != name || name.contains('\\') || IsWindowsDeviceName(name)) return hostPath;
  }
  if (InNetworkFolder(path, prefix)) {
    const QStringList parts = rest.split('/');  // "unc/server/share/Ecg"
    if (parts.size() < 3) return hostPath;  // a server without a share has no Windows form
    return QStringLiteral("\\\\") + parts.mid(1).join('\\');
  }
  // Drives are the one-letter folders MapWindowsPath makes: lower case.
  const QChar drive = rest.isEmpty() ? QChar() : rest[0];
  if (drive < QLatin1Char('a') || drive > QLatin1Char('z') || (rest.size() > 1 && rest[1] != '/')) return hostPath;
  QString windows = QString(drive.toUpper()) + QStringLiteral(":\\") + rest.mid(2);
  windows.replace('/', '\\');
  return windows;
}

QString FolderHostPath(const QString& dir) {
  if (TrimText(dir).isEmpty()) return {};
  return MapWindowsPath(dir);
}

namespace {

// The file systems a mounted share may be a folder of, not the root: the
// desktop mounts every share as a folder of one user-space file system
// (gvfs: /run/user/<uid>/gvfs/smb-share:...), and an NFS or SMB mount may
// hold it as one of its folders.
bool IsShareFileSystem(const QString& hostPath) {
  constexpr std::uint32_t kSmb2 = 0xFE534D42;
  constexpr std::uint32_t kCifs = 0xFF534D42;
  struct statfs fs;
  if (::statfs(QFile::encodeName(hostPath).constData(), &fs) != 0) return false;
  switch (static_cast<std::uint32_t>(fs.f_type)) {
    case FUSE_SUPER_MAGIC:
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case kCifs:
    case kSmb2:
      return true;
    default:
      return false;
  }
}

// A mount point as /proc/self/mountinfo writes it: a space, a tab, a line
// break and a backslash as "\040", "\011", "\012" and "\134".
QByteArray UnescapedMountPath(const QByteArray& field) {
  QByteArray path;
  for (qsizetype i = 0; i < field.size(); ++i) {
    const auto octal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      path.append(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
      i += 3;
    } else {
      path.append(field[i]);
    }
  }
  return path;
}

// Whether the real path `real` is where something is mounted, as the
// process's mount table lists it.
bool ListedAsMountPoint(const QByteArray& real) {
  FILE* table = ::fopen("/proc/self/mountinfo", "re");
  if (!table) return false;
  char* line = nullptr;
  size_t capacity = 0;
  bool listed = false;
  while (!listed && ::getline(&line, &capacity, table) > 0) {
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime ...": the fifth field is the mount point.
    const QList<QByteArray> fields = QByteArray(line).split(' ');
    listed = fields.size() > 4 && UnescapedMountPath(fields[4]) == real;
  }
  ::free(line);
  ::fclose(table);
  return listed;
}

// A drive exists when its folder under the prefix does; drive C, which holds
// the Windows directory, always does. A network share is there when its
// folder leads (a link followed) to where the share is mounted: to the root
// of a mount, or into a network file system other than the prefix's (a
// share the desktop mounted). The folder of a share that is not mounted (its
// mount point, wherever the link leads) is a plain folder of a local disk,
// and what was made in it would be hidden once the share is mounted again.
// Making the folder of a drive or share that is not there would put data
// where no other program looks for it. The prefix's own folders (dosdevices)
// are no drive.
bool OnMissingRoot(const QString& host) {
  const QString prefix = Prefix();
  if (!host.startsWith(prefix + '/')) return false;
  const QStringList parts = host.mid(prefix.size() + 1).split('/');
  if (parts[0] == kNetworkFolder) {
    if (parts.size() < 3) return true;  // a server without a share
    const QString share = prefix + '/' + parts.mid(0, 3).join('/');
    if (IsMountPoint(share)) return false;
    struct stat there;
    struct stat local;
    return !(IsShareFileSystem(share) && ::stat(QFile::encodeName(share).constData(), &there) == 0 &&
             S_ISDIR(there.st_mode) && ::stat(QFile::encodeName(prefix).constData(), &local) == 0 &&
             there.st_dev != local.st_dev);
  }
  const bool drive = parts[0].size() == 1 && parts[0][0] >= 'a' && parts[0][0] <= 'z';
  return drive && parts[0] != QLatin1String("c") && !IsDir(prefix + '/' + parts[0]);
}

}  // namespace

bool IsMountPoint(const QString& hostPath) {
  const QByteArray native = QFile::encodeName(hostPath);
  struct statx st;
  if (native.isEmpty() || ::statx(AT_FDCWD, native.constData(), 0, STATX_TYPE, &st) != 0 || !S_ISDIR(st.stx_mode)) {
    return false;
  }
  if (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) return (st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  // Kernels before 5.8 do not tell: the mount table does, a folder mounted
  // onto another of the same file system (a bind mount) too.
  char* real = ::realpath(native.constData(), nullptr);
  if (!real) return false;
  const bool listed = ListedAsMountPoint(QByteArray(real));
  ::free(real);
  return listed;
}

QString EnsureFolder(const QString& dir) {
  const QString host = FolderHostPath(dir);
  if (host.isEmpty() || OnMissingRoot(host)) return {};
  return MakeFolders(host) ? host : QString();
}

void EnsureFolderOrThrow(const QString& dir) {
  if (EnsureFolder(dir).isEmpty()) throw InOutError(QStringLiteral("Cannot create folder \"%1\"").arg(WindowsPathOf(dir)));
}

QString FolderEntryPath(const QString& hostDir, const QString& name) {
  const QString found = FindEntry(hostDir, name);
  return hostDir + '/' + (found.isEmpty() ? name : found);
}

CurrentDirectory::CurrentDirectory() : path_(Prefix() + "/c") {}

bool CurrentDirectory::Set(const QString& dir) {
  const QString host = MapWindowsPath(dir, path_);
  if (host.isEmpty() || !IsDir(host)) return false;
  path_ = host;
  return true;
}

QString CurrentDirectory::Resolve(const QString& name) const { return MapWindowsPath(name, path_); }

}  // namespace vantrel
