#include "core/recording_paths.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text_compare.h"
#include "platform/text_trim.h"
#include "core/recording_index.h"

namespace vantrel {
namespace {

bool IsUnderPrefix(const QString& hostDir) {
  const QString prefix = Prefix();
  return !prefix.isEmpty() && (hostDir == prefix || hostDir.startsWith(prefix + QLatin1Char('/')));
}

bool IsConfiguredDirectory(const Settings& settings, const QString& hostDir) {
  for (const QString& dir : settings.Dirs) {
    if (FolderHostPath(dir) == hostDir) return true;
  }
  return FolderHostPath(settings.WorkDir) == hostDir;
}

bool SameFolder(const MappedFolder& a, const MappedFolder& b) {
  if (a.host.isEmpty() || b.host.isEmpty()) {
    return a.host.isEmpty() && b.host.isEmpty() && CompareWithoutCase(TrimText(a.text), TrimText(b.text)) == 0;
  }
  if (a.folder || b.folder) return a.folder && b.folder && *a.folder == *b.folder;
  return CompareWithoutCase(a.host, b.host) == 0;
}

}  // namespace

bool IsPlainRecordingName(const QString& name) {
  if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/'))) return false;
  if (name.size() >= 2 && name[1] == QLatin1Char(':') && name[0].isLetter()) return false;  // "C:x.ecg"
  // Without separators or a drive only "." and ".." could climb, and neither
  // ends in ".ecg"; ".ecg" alone names no recording.
  return name.size() > 4 && name.endsWith(QLatin1String(".ecg"), Qt::CaseInsensitive) && !IsWindowsDeviceName(name);
}

QString RecordingNameRule() {
  return QStringLiteral("a recording is named by a plain file name ending in \".ecg\", not by a device of Windows "
                        "(CON, NUL, COM1, ...)");
}

QString IndexedRecordingFolder(const Settings& settings, const QString& dir) {
  const QString hostDir = FolderHostPath(dir);
  return !hostDir.isEmpty() && (IsUnderPrefix(hostDir) || IsConfiguredDirectory(settings, hostDir)) ? hostDir
                                                                                                    : QString();
}

IndexedRecording ResolveIndexedRecording(const Settings& settings, const QString& dir, const QString& fileName) {
  if (!IsPlainRecordingName(fileName)) {
    throw InOutError(QStringLiteral("Cannot load \"%1\" (folder \"%2\") from the index: ").arg(fileName, dir) +
                     RecordingNameRule());
  }
  const QString hostDir = IndexedRecordingFolder(settings, dir);
  if (hostDir.isEmpty()) {
    throw InOutError(QStringLiteral("Cannot load \"%1\" from the index: its folder \"%2\" is neither under %3 "
                                    "nor one of the directories of the settings")
                         .arg(fileName, dir, Prefix()));
  }
  return {hostDir, MapWindowsPath(fileName, hostDir)};
}

bool NameOneFolder(const QString& a, const QString& b) { return SameFolder(MapFolder(a), MapFolder(b)); }

IndexLineRecordingFields RecordingFieldsOf(QStringView line) {
  // Fields 5 and 6 lie between the fourth and the sixth "*".
  qsizetype stars[6];
  qsizetype from = 0;
  for (qsizetype& star : stars) {
    star = line.indexOf(QLatin1Char('*'), from);
    if (star < 0) return {};
    from = star + 1;
  }
  const auto trimmed = [](QStringView text) {
    while (!text.isEmpty() && IsTrimmedCharacter(text.front())) text = text.sliced(1);
    while (!text.isEmpty() && IsTrimmedCharacter(text.back())) text.chop(1);
    return text;
  };
  return {trimmed(line.sliced(stars[3] + 1, stars[4] - stars[3] - 1)),
          trimmed(line.sliced(stars[4] + 1, stars[5] - stars[4] - 1))};
}

MappedFolder MapFolder(const QString& dir) {
  const QString host = FolderHostPath(dir);
  return {dir, host, host.isEmpty() ? std::nullopt : IdentityOfFolder(host)};
}

namespace {

bool SameWindowsName(QStringView a, QStringView b) {
  return CompareWithoutCase(WindowsName(a.toString()), WindowsName(b.toString())) == 0;
}

// Names that compare the same as Windows compares them (SameWindowsName) get
// the same number: the dots and spaces a name ends in left out, each
// character case-folded. Made without a copy of the name: it is taken of
// every line of an index.
size_t NameHash(QStringView name) {
  while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back() == QLatin1Char(' '))) name.chop(1);
  size_t hash = 14695981039346656037ull;
  for (const QChar c : name) {
    const char16_t folded = c.unicode() < 0x80 ? FoldAscii(c.unicode()) : c.toCaseFolded().unicode();
    hash = (hash ^ folded) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

RecordingLineMatch::RecordingLineMatch(MappedFolder folder, const QString& fileName, Spelling spelling)
    : folder_(std::move(folder)), fileName_(TrimText(fileName)) {
  if (spelling == Spelling::Exact || !folder_.folder) return;
  const QString hostPath = MapWindowsPath(fileName_, folder_.host);
  if (!hostPath.isEmpty() && FileExists(hostPath)) fileName_ = hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
}

RecordingLineMatch::RecordingLineMatch(const QString& dir, const QString& fileName, Spelling spelling)
    : RecordingLineMatch(MapFolder(dir), fileName, spelling) {}

RecordingLineMatch::RecordingLineMatch(const QString& indexLine)
    : RecordingLineMatch(RecordingFieldsOf(indexLine).dir.toString(),
                         RecordingFieldsOf(indexLine).fileName.toString()) {}

bool RecordingLineMatch::SameFile(QStringView name) const {
  if (name == fileName_) return true;
  if (!SameWindowsName(name, fileName_)) return false;
  // Another spelling of the name: it names this recording unless the folder
  // holds another file it leads to (a file of exactly that spelling, or the
  // one Windows finds before this one).
  const QString hostPath = folder_.folder ? MapWindowsPath(name.toString(), folder_.host) : QString();
  if (hostPath.isEmpty() || !FileExists(hostPath)) return true;
  return QStringView(hostPath).sliced(hostPath.lastIndexOf(QLatin1Char('/')) + 1) == fileName_;
}

bool RecordingLineMatch::Names(const MappedFolder& dir, QStringView fileName) const {
  return SameFile(fileName) && SameFolder(folder_, dir);
}

bool RecordingLineMatch::Names(QStringView line) const {
  const IndexLineRecordingFields fields = RecordingFieldsOf(line);
  if (!SameFile(fields.fileName)) return false;
  const QString dir = fields.dir.toString();
  auto known = folders_.constFind(dir);
  if (known == folders_.cend()) known = folders_.insert(dir, SameFolder(folder_, MapFolder(dir)));
  return *known;
}

int RecordingLineMatch::RowIn(const QStringList& indexList) const {
  for (int i = 0; i < indexList.size(); ++i) {
    if (Names(indexList[i])) return i + 1;
  }
  return 0;
}

int RowOfRecordingLine(const QStringList& indexList, const QString& line) {
  const auto before = [](const QString& a, const QString& b) { return CompareWithoutCase(a, b) < 0; };
  for (auto it = std::lower_bound(indexList.cbegin(), indexList.cend(), line, before);
       it != indexList.cend() && CompareWithoutCase(*it, line) == 0; ++it) {
    if (*it == line) return int(it - indexList.cbegin()) + 1;
  }
  return RecordingLineMatch(line).RowIn(indexList);
}

const MappedFolder& RecordingLineSet::Folder(QStringView dir) const {
  const QString text = dir.toString();
  auto known = folders_.find(text);
  if (known == folders_.end()) known = folders_.insert(text, MapFolder(text));
  return *known;
}

int RecordingLineSet::Add(const QString& dir, const QString& fileName, RecordingLineMatch::Spelling spelling) {
  const MappedFolder folder = Folder(dir);  // a copy: a later lookup may move the cache's entries
  RecordingLineMatch recording(folder, fileName, spelling);
  std::vector<int>& named = byName_[NameHash(recording.FileName())];
  // One recording is one host file: the name the folder holds (given, when
  // it holds none) in one folder. Names() would also take another spelling
  // for it while no file of that spelling is there: a deleted "ptb.ecg"
  // for the "PTB.ECG" beside it.
  for (const int n : named) {
    const RecordingLineMatch& known = recordings_[size_t(n)];
    if (known.FileName() == recording.FileName() && SameFolder(Folder(known.Dir()), folder)) return n;
  }
  const int n = int(recordings_.size());
  named.push_back(n);
  recordings_.push_back(std::move(recording));
  return n;
}

int RecordingLineSet::Find(QStringView line) const {
  if (byName_.empty()) return -1;
  const IndexLineRecordingFields fields = RecordingFieldsOf(line);
  const auto named = byName_.find(NameHash(fields.fileName));
  if (named == byName_.end()) return -1;
  for (const int n : named->second) {
    if (recordings_[size_t(n)].Names(Folder(fields.dir), fields.fileName)) return n;
  }
  return -1;
}

}  // namespace vantrel
