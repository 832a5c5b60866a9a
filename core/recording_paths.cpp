#include "core/recording_paths.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/files.h"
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

// A folder text as NameOneFolder compares it.
struct MappedFolder {
  QString text;
  QString host;  // empty: the text names no folder
  bool exists = false;
};

MappedFolder MapFolder(const QString& dir) {
  const QString host = FolderHostPath(dir);
  return {dir, host, DirectoryExists(host)};
}

bool SameFolder(const MappedFolder& a, const MappedFolder& b) {
  if (a.host.isEmpty() || b.host.isEmpty()) {
    return a.host.isEmpty() && b.host.isEmpty() && CompareWithoutCase(TrimText(a.text), TrimText(b.text)) == 0;
  }
  if (a.exists || b.exists) return a.exists && b.exists && SameFile(a.host, b.host);
  return CompareWithoutCase(a.host, b.host) == 0;
}

bool SameFileName(const QString& a, const QString& b) {
  return CompareWithoutCase(WindowsName(TrimText(a)), WindowsName(TrimText(b))) == 0;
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

IndexedRecording ResolveIndexedRecording(const Settings& settings, const QString& dir, const QString& fileName) {
  if (!IsPlainRecordingName(fileName)) {
    throw InOutError(QStringLiteral("Cannot load \"%1\" (folder \"%2\") from the index: ").arg(fileName, dir) +
                     RecordingNameRule());
  }
  const QString hostDir = FolderHostPath(dir);
  if (hostDir.isEmpty() || !(IsUnderPrefix(hostDir) || IsConfiguredDirectory(settings, hostDir))) {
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

namespace {

// The name as Windows compares it: without the dots and spaces it ends in,
// without regard to case.
QString NameKeyOf(QStringView name) { return WindowsName(name.toString()).toCaseFolded(); }

bool SameWindowsName(QStringView a, QStringView b) {
  return CompareWithoutCase(WindowsName(a.toString()), WindowsName(b.toString())) == 0;
}

}  // namespace

RecordingLineMatch::RecordingLineMatch(const QString& dir, const QString& fileName, Spelling spelling) {
  const MappedFolder folder = MapFolder(dir);
  dir_ = folder.text;
  hostDir_ = folder.host;
  exists_ = folder.exists;
  fileName_ = TrimText(fileName);
  if (spelling == Spelling::Exact || hostDir_.isEmpty()) return;
  const QString hostPath = MapWindowsPath(fileName_, hostDir_);
  if (!hostPath.isEmpty() && FileExists(hostPath)) fileName_ = hostPath.mid(hostPath.lastIndexOf(QLatin1Char('/')) + 1);
}

RecordingLineMatch::RecordingLineMatch(const IndexLineRecordingFields& fields)
    : RecordingLineMatch(fields.dir.toString(), fields.fileName.toString()) {}

RecordingLineMatch::RecordingLineMatch(const QString& indexLine) : RecordingLineMatch(RecordingFieldsOf(indexLine)) {}

bool RecordingLineMatch::IsSameAs(const RecordingLineMatch& other) const {
  return SameFile(other.fileName_) && SameFolder(other.dir_);
}

QString RecordingLineMatch::NameKey() const { return NameKeyOf(fileName_); }

bool RecordingLineMatch::SameFolder(QStringView dir) const {
  const auto known = folders_.constFind(dir.toString());
  if (known != folders_.cend()) return *known;
  const bool same = vantrel::SameFolder({dir_, hostDir_, exists_}, MapFolder(dir.toString()));
  folders_.insert(dir.toString(), same);
  return same;
}

bool RecordingLineMatch::SameFile(QStringView name) const {
  if (name == fileName_) return true;
  if (!SameWindowsName(name, fileName_)) return false;
  // Another spelling of the name: it names this recording unless the folder
  // holds another file it leads to (a file of exactly that spelling, or the
  // one Windows finds before this one).
  const QString hostPath = hostDir_.isEmpty() ? QString() : MapWindowsPath(name.toString(), hostDir_);
  if (hostPath.isEmpty() || !FileExists(hostPath)) return true;
  return QStringView(hostPath).sliced(hostPath.lastIndexOf(QLatin1Char('/')) + 1) == fileName_;
}

bool RecordingLineMatch::Names(QStringView line) const {
  const IndexLineRecordingFields fields = RecordingFieldsOf(line);
  return SameFile(fields.fileName) && SameFolder(fields.dir);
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

int RecordingLineSet::Add(RecordingLineMatch recording) {
  std::vector<int>& named = byName_[recording.NameKey()];
  for (const int n : named) {
    if (recordings_[size_t(n)].IsSameAs(recording)) return n;
  }
  const int n = int(recordings_.size());
  named.push_back(n);
  recordings_.push_back(std::move(recording));
  return n;
}

int RecordingLineSet::Find(QStringView line) const {
  if (byName_.isEmpty()) return -1;
  const IndexLineRecordingFields fields = RecordingFieldsOf(line);
  const auto named = byName_.constFind(NameKeyOf(fields.fileName));
  if (named == byName_.cend()) return -1;
  for (const int n : *named) {
    if (recordings_[size_t(n)].Names(line)) return n;
  }
  return -1;
}

}  // namespace vantrel
