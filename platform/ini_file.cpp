#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/text_compare.h"
#include "platform/text_files.h"

namespace vantrel {

namespace {

// Section and key names are the same when their case-folded texts are.
// ASCII names, nearly all, are folded as they are compared, without a copy.
bool SameName(QStringView a, QStringView b) {
  if (IsAsciiText(a) && IsAsciiText(b)) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](QChar x, QChar y) {
             return FoldAscii(x.unicode()) == FoldAscii(y.unicode());
           });
  }
  return a.toString().toCaseFolded() == b.toString().toCaseFolded();
}

// A hash of the case-folded text (FNV-1a), equal for names SameName takes
// for the same.
size_t FoldedNameHash(QStringView name, size_t seed) {
  uint64_t hash = 14695981039346656037ull ^ (seed * 0x9E3779B97F4A7C15ull);
  const auto add = [&](char16_t c) {
    hash ^= c;
    hash *= 1099511628211ull;
  };
  if (IsAsciiText(name)) {
    for (const QChar c : name) add(FoldAscii(c.unicode()));
  } else {
    for (const QChar c : name.toString().toCaseFolded()) add(c.unicode());
  }
  return static_cast<size_t>(hash);
}

// The first entry of each name among entries numbered 0..count-1: open
// addressing over the entries' own numbers, made at its final size, so a
// file of very many sections or keys costs two arrays, never an allocation
// an entry.
class FirstEntryTable {
 public:
  explicit FirstEntryTable(size_t count) : slots_(std::bit_ceil(2 * count + 1), -1) {}

  // same(entry) tells whether an entry has the name looked for.
  template <typename Same>
  int Find(size_t hash, Same same) const {
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] < 0 || same(slots_[i])) return slots_[i];
    }
  }
  // Adds entry unless an earlier one has its name.
  template <typename Same>
  void AddFirst(size_t hash, int entry, Same same) {
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] < 0) {
        slots_[i] = entry;
        return;
      }
      if (same(slots_[i])) return;
    }
  }

 private:
  std::vector<int> slots_;
};

}  // namespace

// The parsed file. Names and values are views into lines, which the content
// owns and never changes.
struct IniFile::Content {
  struct Key {
    QStringView name;
    QStringView value;
    int line;
    int section;
  };
  struct Section {
    QStringView name;
    int header;  // line of "[name]"
    int end;     // first line after the section
    std::span<const Key> keys;
  };

  QString path;
  QByteArray raw;
  QStringList lines;
  ProfileEncoding encoding = ProfileEncoding::Windows1252;
  QString endMark;
  std::vector<Section> sections;
  std::vector<Key> allKeys;  // every key of the file, section after section
  FirstEntryTable sectionTable{0};  // the first section of each name
  FirstEntryTable keyTable{0};      // the first key of each name in each section

  const Section* FindSection(QStringView name) const {
    name = name.trimmed();
    const int i = sectionTable.Find(FoldedNameHash(name, 0),
                                    [&](int s) { return SameName(sections[s].name, name); });
    return i < 0 ? nullptr : &sections[i];
  }
  // The first key of that name in section s (one of sections).
  const Key* FirstKey(const Section* s, QStringView name) const {
    const int section = static_cast<int>(s - sections.data());
    const int i = keyTable.Find(FoldedNameHash(name, section), [&](int k) {
      return allKeys[k].section == section && SameName(allKeys[k].name, name);
    });
    return i < 0 ? nullptr : &allKeys[i];
  }
  // Whether sections[i] is the first section of its name.
  bool FirstOfItsName(int i) const { return FindSection(sections[i].name) == &sections[i]; }
  const Key* FindKey(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    return s ? FirstKey(s, QStringView(key).trimmed()) : nullptr;
  }
};

namespace {

using Content = IniFile::Content;

QStringView Unquote(QStringView value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.mid(1, value.size() - 2);
  }
  return value;
}

std::shared_ptr<const Content> Parse(const QString& path, const QByteArray& raw) {
  auto content = std::make_shared<Content>();
  content->path = path;
  content->raw = raw;
  ProfileText text = DecodeProfileText(raw);
  content->lines = std::move(text.lines);
  content->encoding = text.encoding;
  content->endMark = std::move(text.endMark);
  std::vector<Content::Section>& sections = content->sections;
  std::vector<Content::Key>& keys = content->allKeys;
  // At most one a line: never moved while they grow (pages that stay unused
  // are never touched).
  sections.reserve(content->lines.size());
  keys.reserve(content->lines.size());
  for (int i = 0; i < content->lines.size(); ++i) {
    const QStringView line = QStringView(content->lines[i]).trimmed();
    if (line.startsWith('[')) {
      if (!sections.empty()) sections.back().end = i;
      const qsizetype close = line.indexOf(']');
      const QStringView name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
      sections.push_back({name, i, static_cast<int>(content->lines.size()), {}});
      continue;
    }
    if (sections.empty() || line.startsWith(';')) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QStringView name = line.left(eq).trimmed();
    if (name.isEmpty()) continue;
    keys.push_back({name, Unquote(line.mid(eq + 1).trimmed()), i, static_cast<int>(sections.size()) - 1});
  }
  // Only the first section of a name counts, and the first key of a name in
  // it; later ones are kept in the file but never read, as with the Windows
  // profile calls.
  content->sectionTable = FirstEntryTable(sections.size());
  for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
    content->sectionTable.AddFirst(FoldedNameHash(sections[s].name, 0), s,
                                   [&](int other) { return SameName(sections[other].name, sections[s].name); });
  }
  content->keyTable = FirstEntryTable(keys.size());
  for (size_t k = 0, first = 0; k <= keys.size(); ++k) {
    if (k == keys.size() || keys[k].section != keys[first].section) {
      if (k > first) sections[keys[first].section].keys = std::span<const Content::Key>(&keys[first], k - first);
      first = k;
    }
    if (k == keys.size()) break;
    const Content::Key& key = keys[k];
    content->keyTable.AddFirst(FoldedNameHash(key.name, key.section), static_cast<int>(k), [&](int other) {
      return keys[other].section == key.section && SameName(keys[other].name, key.name);
    });
  }
  return content;
}

enum class ReadResult { Ok, Missing, Failed, TooLarge };

ReadResult ReadRaw(const QString& path, QByteArray* bytes) {
  if (path.isEmpty()) return ReadResult::Failed;
  // Straight system calls: this runs for every key a loader reads. Opened
  // without waiting, so a named pipe in the file's place cannot hang us; it is
  // refused below with anything else that is not a regular file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  ReadResult result = ReadResult::Ok;
  struct stat st;
  const int status = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
      ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    result = ReadResult::Failed;
  } else if (st.st_size > kTextFileSizeLimit) {
    result = ReadResult::TooLarge;
  } else {
    // One byte more than the size tells whether the file grew meanwhile.
    bytes->resize(static_cast<qsizetype>(st.st_size) + 1);
    qsizetype total = 0;
    for (;;) {
      const ssize_t got = ::read(fd, bytes->data() + total, static_cast<size_t>(bytes->size() - total));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        result = ReadResult::Failed;
        break;
      }
      total += got;
      if (got == 0) break;
      if (total > kTextFileSizeLimit) {
        result = ReadResult::TooLarge;
        break;
      }
      if (total == bytes->size()) bytes->resize(std::min<qsizetype>(total * 2, kTextFileSizeLimit + 1));
    }
    bytes->resize(total);
  }
  ::close(fd);
  if (result != ReadResult::Ok) bytes->clear();
  return result;
}

QString CleanValue(QString value) {
  // A line break inside a value would start new lines (even new keys) in the file.
  value.replace('\r', ' ');
  value.replace('\n', ' ');
  return value;
}

constexpr char16_t kEndOfFileMark = 0x1A;  // Ctrl+Z

// Where the end-of-file mark of text[0..size) begins: one or more Ctrl+Z at
// the very end, line breaks after them included; size when there is none.
template <typename At>
qsizetype EndMarkStart(qsizetype size, At at) {
  qsizetype i = size;
  while (i > 0 && (at(i - 1) == u'\r' || at(i - 1) == u'\n')) --i;
  if (i == 0 || at(i - 1) != kEndOfFileMark) return size;
  while (i > 0 && at(i - 1) == kEndOfFileMark) --i;
  return i;
}

// The lines of text as SplitTextLines cuts bytes: at CR LF, CR or LF; empty
// lines kept; a line break at the end starts no further line.
QStringList SplitLines(QStringView text) {
  QStringList lines;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    lines.append(text.mid(start, end - start).toString());
    if (end == text.size()) break;
    start = end + 1;
    if (text[end] == u'\r' && start < text.size() && text[start] == u'\n') ++start;
  }
  return lines;
}

void AppendUtf16(QByteArray& out, QStringView text, bool littleEndian) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const char low = static_cast<char>(u & 0xFF);
    const char high = static_cast<char>(u >> 8);
    out.append(littleEndian ? low : high);
    out.append(littleEndian ? high : low);
  }
}

}  // namespace

ProfileText DecodeProfileText(const QByteArray& bytes) {
  ProfileText text;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype size = bytes.size();
  const bool le = size >= 2 && b[0] == 0xFF && b[1] == 0xFE;
  const bool be = size >= 2 && b[0] == 0xFE && b[1] == 0xFF;
  if (!le && !be) {
    const qsizetype end = EndMarkStart(size, [b](qsizetype i) { return char16_t(b[i]); });
    text.endMark = QString::fromLatin1(bytes.constData() + end, size - end);
    text.lines = SplitTextLines(bytes.left(end));
    return text;
  }
  text.encoding = le ? ProfileEncoding::Utf16LE : ProfileEncoding::Utf16BE;
  text.cutCharacter = (size - 2) % 2 != 0;
  QString decoded((size - 2) / 2, Qt::Uninitialized);
  for (qsizetype k = 0; k < decoded.size(); ++k) {
    const unsigned first = b[2 + 2 * k];
    const unsigned second = b[3 + 2 * k];
    decoded[k] = QChar(static_cast<char16_t>(le ? first | second << 8 : first << 8 | second));
  }
  const qsizetype end = EndMarkStart(decoded.size(), [&decoded](qsizetype i) { return decoded[i].unicode(); });
  text.endMark = decoded.mid(end);
  text.lines = SplitLines(QStringView(decoded).left(end));
  return text;
}

QByteArray EncodeProfileText(const QStringList& lines, ProfileEncoding encoding, const QString& endMark) {
  if (encoding == ProfileEncoding::Windows1252) return JoinTextLines(lines) + endMark.toLatin1();
  const bool le = encoding == ProfileEncoding::Utf16LE;
  qsizetype units = endMark.size();
  for (const QString& line : lines) units += line.size() + 2;
  QByteArray out;
  out.reserve(2 + 2 * units);
  out.append(le ? "\xFF\xFE" : "\xFE\xFF", 2);
  for (const QString& line : lines) {
    AppendUtf16(out, line, le);
    AppendUtf16(out, u"\r\n", le);
  }
  AppendUtf16(out, endMark, le);
  return out;
}

bool ParseIniInteger(const QString& text, int* value) {
  const QString s = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const int digit = s[i].isDigit() && s[i].unicode() < 128 ? s[i].unicode() - '0'
                      : base == 16 && s[i].toLower() >= 'a' && s[i].toLower() <= 'f'
                          ? s[i].toLower().unicode() - 'a' + 10
                          : -1;
    if (digit < 0) return false;
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  int64_t result;
  if (base == 16) {
    // Hexadecimal digits give the 32-bit pattern: "$FFFFFFFF" is -1.
    result = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    if (negative) result = static_cast<int32_t>(0u - static_cast<uint32_t>(result));
  } else {
    result = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (result < INT32_MIN || result > INT32_MAX) return false;
  }
  *value = static_cast<int>(result);
  return true;
}

int IntegerOfText(const QString& text) {
  int value = 0;
  if (!ParseIniInteger(text, &value)) throw ConvertError(InvalidIntegerMessage(text));
  return value;
}

IniFile::IniFile(const QString& fileName, Reading reading) : name_(fileName), reading_(reading) {}

IniFile::IniFile(InMemory text) : memory_(std::move(text.bytes)) {}

IniFile::~IniFile() = default;

QString IniFile::FileName() const { return memory_ ? QString() : MapWindowsPath(name_, WindowsDirectory()); }

QByteArray IniFile::Bytes() const { return memory_.value_or(QByteArray()); }

std::shared_ptr<const IniFile::Content> IniFile::Load() const {
  if (memory_) {
    if (!cache_ || cache_->raw != *memory_) cache_ = Parse(QString(), *memory_);
    return cache_;
  }
  if (reading_ == Reading::Once && cache_) return cache_;
  const QString path = FileName();
  if (reading_ == Reading::Once && !written_.isNull()) {
    cache_ = Parse(path, written_);
    written_ = QByteArray();
    return cache_;
  }
  QByteArray raw;
  if (ReadRaw(path, &raw) != ReadResult::Ok) raw.clear();
  // Parsing is the costly part; the bytes themselves are read every time.
  if (!cache_ || cache_->path != path || cache_->raw != raw) cache_ = Parse(path, raw);
  return cache_;
}

template <typename Change>
void IniFile::Update(Change change) {
  if (memory_) {
    const std::shared_ptr<const Content> content = Load();
    QStringList lines = content->lines;
    change(*content, lines);
    if (lines != content->lines) *memory_ = EncodeProfileText(lines, content->encoding, content->endMark);
    return;
  }
  const QString path = FileName();
  if (path.isEmpty()) throw InOutError(QStringLiteral("Cannot write file \"%1\"").arg(name_));
  const QString dir = QFileInfo(path).absolutePath();
  // Two programs changing different keys of one file must not undo each
  // other's change.
  const FolderLock lock(
      dir, OtherProgramsLockWait(),
      QStringLiteral("The settings file \"%1\" is locked by another program").arg(WindowsPathOf(path)));
  QByteArray raw;
  switch (ReadRaw(path, &raw)) {
    case ReadResult::Ok:
    case ReadResult::Missing:
      break;
    case ReadResult::Failed:
      // Rewriting a file we could not read would lose every other setting in it.
      throw InOutError(QStringLiteral("Cannot read file \"%1\"").arg(WindowsPathOf(path)));
    case ReadResult::TooLarge:
      throw InOutError(QStringLiteral("File too large \"%1\"").arg(WindowsPathOf(path)));
  }
  // The picture of the last read serves while the file is as it was then.
  const std::shared_ptr<const Content> content =
      cache_ && cache_->path == path && cache_->raw == raw ? cache_ : Parse(path, raw);
  QStringList lines = content->lines;
  change(*content, lines);
  if (lines == content->lines) {
    cache_ = content;
    written_ = QByteArray();
    return;
  }
  EnsureFolderOrThrow(dir);
  const QByteArray bytes = EncodeProfileText(lines, content->encoding, content->endMark);
  // The settings and the conclusion protocols may be links to where the
  // user keeps them: the link stays and its target is rewritten.
  AtomicWriteFile(path, bytes, LinkAtPath::Follow);
  // The picture of the file is made when it is next read, not at every write.
  cache_.reset();
  if (reading_ == Reading::Once) written_ = bytes;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  const auto content = Load();
  const Content::Key* k = content->FindKey(section, key);
  return k ? k->value.toString() : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
  const auto content = Load();
  const Content::Key* k = content->FindKey(section, key);
  int value = 0;
  return k && ParseIniInteger(k->value.toString(), &value) ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::ExistsButUnreadable() const {
  if (memory_) return false;
  QByteArray raw;
  const ReadResult result = ReadRaw(FileName(), &raw);
  return result == ReadResult::Failed || result == ReadResult::TooLarge;
}

bool IniFile::SectionExists(const QString& section) const {
  const auto content = Load();
  const Content::Section* s = content->FindSection(section);
  return s && !s->keys.empty();
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
  return Load()->FindKey(section, key) != nullptr;
}

QStringList IniFile::ReadSections() const {
  const auto content = Load();
  QStringList names;
  for (int i = 0; i < static_cast<int>(content->sections.size()); ++i) {
    if (content->FirstOfItsName(i)) names.append(content->sections[i].name.toString());
  }
  return names;
}

QStringList IniFile::ReadSection(const QString& section) const {
  const auto content = Load();
  QStringList keys;
  if (const Content::Section* s = content->FindSection(section)) {
    for (int i = 0; i < static_cast<int>(s->keys.size()); ++i) {
      if (content->FirstKey(s, s->keys[i].name) == &s->keys[i]) keys.append(s->keys[i].name.toString());
    }
  }
  return keys;
}

QStringList IniFile::ReadSectionValues(const QString& section) const {
  const auto content = Load();
  QStringList values;
  if (const Content::Section* s = content->FindSection(section)) {
    for (int i = 0; i < static_cast<int>(s->keys.size()); ++i) {
      const Content::Key& k = s->keys[i];
      if (content->FirstKey(s, k.name) == &k) values.append(k.name.toString() + QLatin1Char('=') + k.value.toString());
    }
  }
  return values;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values) {
  const QString sectionName = section.trimmed();
  if (sectionName.isEmpty()) return;
  // Each key once, with the value written last for it, in the order given.
  QList<std::pair<QString, QString>> keys;
  QHash<QString, qsizetype> keyAt;  // case-folded name -> index in keys
  for (const auto& [key, value] : values) {
    const QString keyName = key.trimmed();
    if (keyName.isEmpty()) continue;
    const QString folded = keyName.toCaseFolded();
    const auto it = keyAt.constFind(folded);
    if (it != keyAt.constEnd()) {
      keys[*it].second = CleanValue(value);
    } else {
      keyAt.insert(folded, keys.size());
      keys.append({keyName, CleanValue(value)});
    }
  }
  if (keys.isEmpty()) return;
  Update([&](const Content& content, QStringList& lines) {
    const Content::Section* s = content.FindSection(sectionName);
    if (!s) {
      lines.append('[' + sectionName + ']');
      for (const auto& [name, text] : keys) lines.append(name + '=' + text);
      return;
    }
    // The first occurrence of a key takes the value (under its own
    // spelling); any later one is dropped, so the file holds it once. A new
    // key goes after the section's last line. Every change lies inside the
    // section, so the new keys are inserted first (after every key line)
    // and the dropped lines removed from the bottom up.
    std::vector<int> dropped;
    QStringList added;
    for (const auto& [name, text] : keys) {
      const Content::Key* first = content.FirstKey(s, name);
      if (!first) {
        added.append(name + '=' + text);
        continue;
      }
      const Content::Key& k = *first;
      lines[k.line] = k.name.toString() + QLatin1Char('=') + text;
      for (const Content::Key& other : s->keys) {
        if (other.line != k.line && SameName(other.name, name)) dropped.push_back(other.line);
      }
    }
    if (!added.isEmpty()) {
      int after = s->header;
      for (int i = s->header + 1; i < s->end; ++i) {
        if (!lines[i].trimmed().isEmpty()) after = i;
      }
      for (qsizetype i = 0; i < added.size(); ++i) lines.insert(after + 1 + i, added[i]);
    }
    std::sort(dropped.begin(), dropped.end());
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) lines.removeAt(*it);
  });
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::EraseSection(const QString& section) {
  const QString name = section.trimmed();
  Update([&](const Content& content, QStringList& lines) {
    for (auto it = content.sections.rbegin(); it != content.sections.rend(); ++it) {
      if (!SameName(it->name, name)) continue;
      lines.erase(lines.begin() + it->header, lines.begin() + it->end);
    }
  });
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
  const QString name = key.trimmed();
  Update([&](const Content& content, QStringList& lines) {
    const Content::Section* s = content.FindSection(section);
    if (!s) return;
    for (auto it = s->keys.rbegin(); it != s->keys.rend(); ++it) {
      if (SameName(it->name, name)) lines.removeAt(it->line);
    }
  });
}

}  // namespace vantrel
