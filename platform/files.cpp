#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

#include <QByteArray>

#include "platform/directory_scan.h"
#include "platform/file_syscalls.h"
#include "platform/text_compare.h"

namespace vantrel {

bool FileExists(const QString& path) {
  struct stat st;
  return !path.isEmpty() && StatPath(path, &st) && !S_ISDIR(st.st_mode);
}

bool SameFile(const QString& a, const QString& b) {
  struct stat sa;
  struct stat sb;
  return !a.isEmpty() && !b.isEmpty() && StatPath(a, &sa) && StatPath(b, &sb) && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::optional<FolderIdentity> IdentityOfFolder(const QString& path) {
  struct stat st;
  if (path.isEmpty() || !StatPath(path, &st) || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

bool DirectoryExists(const QString& path) {
  struct stat st;
  return !path.isEmpty() && StatPath(path, &st) && S_ISDIR(st.st_mode);
}

qint64 FileSize(const QString& path) {
  struct stat st;
  if (path.isEmpty() || !StatPath(path, &st) || S_ISDIR(st.st_mode)) return -1;
  return st.st_size;
}

bool DeleteFile(const QString& path) {
  // unlink refuses a folder itself (EISDIR), so no status call first: the
  // next index write removes up to thousands of waiting changes this way.
  return !path.isEmpty() && ::unlink(Native(path).constData()) == 0;
}

std::optional<FileVersion> VersionOfFile(const QString& path) {
  struct stat st;
  if (path.isEmpty() || !StatPath(path, &st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return VersionOfStatus(st);
}

DeleteOutcome DeleteFileOfVersion(const QString& path, const FileVersion& version, int* error) {
  const auto failed = [error](int err) {
    if (error) *error = err;
    return DeleteOutcome::Failed;
  };
  const std::optional<FileVersion> now = VersionOfFile(path);
  if (!now) return failed(ENOENT);
  if (!(*now == version)) return DeleteOutcome::Changed;
  return DeleteFile(path) ? DeleteOutcome::Deleted : failed(errno);
}

namespace {

// Makes the folder dir, and first those above it that are missing, each with
// its parent's sharing (MakeSharedFolder). True when a folder is there.
bool MakeFolderAndParents(const QByteArray& dir) {
  const auto isFolder = [&dir] {
    struct stat st;
    return ::stat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode);
  };
  if (MakeSharedFolder(dir)) return true;
  if (errno == EEXIST) return isFolder();
  const qsizetype slash = dir.lastIndexOf('/');
  if (errno != ENOENT || slash <= 0 || !MakeFolderAndParents(dir.left(slash))) return false;
  return MakeSharedFolder(dir) || (errno == EEXIST && isFolder());
}

}  // namespace

bool MakeFolders(const QString& path) {
  if (path.isEmpty()) return false;
  if (DirectoryExists(path)) return true;
  QByteArray native = Native(path);
  while (native.size() > 1 && native.endsWith('/')) native.chop(1);
  return MakeFolderAndParents(native) && DirectoryExists(path);
}

bool RenameFile(const QString& oldPath, const QString& newPath) {
  struct stat from;
  struct stat to;
  if (oldPath.isEmpty() || newPath.isEmpty()) return false;
  if (::lstat(Native(oldPath).constData(), &from) != 0) return false;
  if (::lstat(Native(newPath).constData(), &to) == 0 &&
      !(to.st_dev == from.st_dev && to.st_ino == from.st_ino)) {
    return false;  // would replace another file
  }
  return ::rename(Native(oldPath).constData(), Native(newPath).constData()) == 0;
}

bool MatchesMask(const QString& name, const QString& mask) {
  if (mask == QLatin1String("*.*") || mask == QLatin1String("*")) return true;
  // ASCII texts (file names nearly always) are folded as they are compared.
  const bool folded = !(IsAsciiText(name) && IsAsciiText(mask));
  const QString foldedName = folded ? name.toCaseFolded() : QString();
  const QString foldedMask = folded ? mask.toCaseFolded() : QString();
  const QStringView n = folded ? foldedName : name;
  const QStringView m = folded ? foldedMask : mask;
  const auto same = [](QChar a, QChar b) { return FoldAscii(a.unicode()) == FoldAscii(b.unicode()); };
  // "*" and an end without wildcards ("*.ecg", the mask of the recordings):
  // the name's end is compared, with no search.
  const QStringView end = m.sliced(std::min<qsizetype>(m.size(), 1));
  const auto wildcard = [](QChar c) { return c == QLatin1Char('*') || c == QLatin1Char('?'); };
  if (m.size() > 1 && m[0] == '*' && std::none_of(end.begin(), end.end(), wildcard)) {
    if (n.size() < end.size()) return false;
    const QStringView nameEnd = n.sliced(n.size() - end.size());
    return std::equal(end.begin(), end.end(), nameEnd.begin(), same);
  }
  // Greedy match with one back-track point for the last "*".
  qsizetype ni = 0;
  qsizetype mi = 0;
  qsizetype starM = -1;
  qsizetype starN = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || same(m[mi], n[ni]))) {
      ++ni;
      ++mi;
    } else if (mi < m.size() && m[mi] == '*') {
      starM = mi++;
      starN = ni;
    } else if (starM >= 0) {
      mi = starM + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

namespace {

bool FileNameBefore(const QString& a, const QString& b) {
  const int c = CompareWithoutCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

// Whether the bytes of an entry are the ASCII name `name` (false for any
// other bytes, which are decoded instead).
bool IsAsciiName(std::string_view entry, const QString& name) {
  if (static_cast<qsizetype>(entry.size()) != name.size()) return false;
  for (size_t i = 0; i < entry.size(); ++i) {
    const auto byte = static_cast<unsigned char>(entry[i]);
    if (byte >= 0x80 || byte != name[static_cast<qsizetype>(i)].unicode()) return false;
  }
  return true;
}

}  // namespace

void SortFileNames(QStringList& names) { std::sort(names.begin(), names.end(), FileNameBefore); }

QList<ListedFile> ListFileEntries(const QString& dir, const QString& mask, QStringList* undecodable,
                                  ListOrder order, const QList<ListedFile>* earlier) {
  QList<ListedFile> result;
  qsizetype next = 0;  // where in *earlier the next entry is looked for
  ScanDirectory(dir, [&](std::string_view entry, EntryKind kind, quint64 inode) {
    if (entry.front() == '.') return true;  // hidden
    // A folder that did not change lists the same names in the same order.
    const QString* known = nullptr;
    if (earlier && next < earlier->size() && IsAsciiName(entry, (*earlier)[next].name)) {
      known = &(*earlier)[next++].name;
    }
    if (kind == EntryKind::Link || kind == EntryKind::Unknown) {
      // A link counts as the file it leads to; a dangling one is no file.
      struct stat st;
      const QByteArray path = Native(dir) + '/' + QByteArray(entry.data(), static_cast<qsizetype>(entry.size()));
      kind = ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) ? EntryKind::File : EntryKind::Other;
    }
    if (kind != EntryKind::File) return true;
    if (known) {
      result.append({*known, inode});
      return true;
    }
    bool valid = false;
    const QString name = DecodeFileName(entry, &valid);
    if (valid) {
      if (MatchesMask(name, mask)) result.append({name, inode});
    } else if (undecodable && MatchesMask(ShownFileName(entry), mask)) {
      undecodable->append(ShownFileName(entry));
    }
    return true;
  });
  if (order == ListOrder::ByName) {
    std::sort(result.begin(), result.end(),
              [](const ListedFile& a, const ListedFile& b) { return FileNameBefore(a.name, b.name); });
  }
  return result;
}

QStringList ListFiles(const QString& dir, const QString& mask, QStringList* undecodable) {
  QStringList names;
  for (ListedFile& file : ListFileEntries(dir, mask, undecodable)) names.append(std::move(file.name));
  return names;
}

bool EntryExists(const QString& path) {
  struct stat st;
  return !path.isEmpty() && ::lstat(Native(path).constData(), &st) == 0;
}

bool RemoveEmptyFolder(const QString& path) {
  struct stat st;
  if (path.isEmpty() || ::lstat(Native(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return ::rmdir(Native(path).constData()) == 0;
}

}  // namespace vantrel
