#pragma once
// One pass over a folder as the file system lists it: no sort, no status
// call per entry, and names kept as the bytes they are on disk. The lookups
// and listings of the platform layer are built on it, so a folder of many
// thousands of files costs one readdir pass.

#include <dirent.h>

#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

#include <QFile>
#include <QString>

namespace vantrel {

// How an entry of a folder looks without asking the file system again.
enum class EntryKind { File, Folder, Link, Other, Unknown };

// Calls visit(name, kind) for every entry but "." and "..", in the order the
// file system gives them; visit returns false to stop. A visit that takes a
// third argument gets the entry's inode number as the listing gives it (for
// a link, the link's own). False when the folder cannot be read.
template <typename Visit>
bool ScanDirectory(const QString& dir, Visit visit) {
  DIR* d = ::opendir(QFile::encodeName(dir).constData());
  if (d == nullptr) return false;
  while (const dirent* entry = ::readdir(d)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    EntryKind kind = EntryKind::Other;
    switch (entry->d_type) {
      case DT_REG: kind = EntryKind::File; break;
      case DT_DIR: kind = EntryKind::Folder; break;
      case DT_LNK: kind = EntryKind::Link; break;
      case DT_UNKNOWN: kind = EntryKind::Unknown; break;
      default: break;
    }
    const std::string_view text(name, std::strlen(name));
    if constexpr (std::is_invocable_v<Visit, std::string_view, EntryKind, quint64>) {
      if (!visit(text, kind, static_cast<quint64>(entry->d_ino))) break;
    } else {
      if (!visit(text, kind)) break;
    }
  }
  ::closedir(d);
  return true;
}

// A name compared without regard to case, as the lookups of Windows names
// compare (Qt's simple case folding, one character for one): built once,
// then matched against the bytes of each entry. ASCII entries, nearly all of
// them, are compared byte by byte without decoding.
class CaseBlindName {
 public:
  explicit CaseBlindName(const QString& name);
  bool Matches(std::string_view entry) const;

 private:
  QString folded_;
};

// Every spelling that CaseBlindName takes for `name`, in code-point order,
// when they are few: `name` is ASCII, has at most maxLetters letters, and no
// k or s (the Kelvin sign and the long s fold to those two). Empty when the
// name does not qualify. Trying these few names costs less than a pass over
// a large folder.
std::vector<QString> CaseSpellings(const QString& name, int maxLetters);

// The text of a file name as the file system holds it. Bytes that are not
// UTF-8 give an empty text and *valid false: no QString names such a file.
QString DecodeFileName(std::string_view bytes, bool* valid);

// A file name that is not UTF-8, for messages: the UTF-8 parts as text, any
// other byte as \xHH.
QString ShownFileName(std::string_view bytes);

}  // namespace vantrel
