#include "core/recording_paths.h"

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

IndexedRecording ResolveIndexedRecording(const Settings& settings, const QString& dir, const QString& fileName) {
  if (!IsPlainRecordingName(fileName)) {
    throw InOutError(QStringLiteral("Cannot load \"%1\" (folder \"%2\") from the index: a recording is named by "
                                    "a plain file name ending in \".ecg\", not by a device of Windows (CON, NUL, "
                                    "COM1, ...)")
                         .arg(fileName, dir));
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

RecordingLineMatch::RecordingLineMatch(const QString& dir, const QString& fileName) : fileName_(fileName) {
  const MappedFolder folder = MapFolder(dir);
  dir_ = folder.text;
  hostDir_ = folder.host;
  exists_ = folder.exists;
}

RecordingLineMatch::RecordingLineMatch(const QStringList& fields)
    : RecordingLineMatch(fields.value(4), fields.value(5)) {}

RecordingLineMatch::RecordingLineMatch(const QString& indexLine) : RecordingLineMatch(SplitIndexLine(indexLine)) {}

bool RecordingLineMatch::SameFolder(const QString& dir) const {
  const auto known = folders_.constFind(dir);
  if (known != folders_.cend()) return *known;
  const bool same = vantrel::SameFolder({dir_, hostDir_, exists_}, MapFolder(dir));
  folders_.insert(dir, same);
  return same;
}

bool RecordingLineMatch::Names(const QString& line) const {
  const QStringList fields = SplitIndexLine(line);
  return SameFileName(fields[5], fileName_) && SameFolder(fields[4]);
}

int RecordingLineMatch::RowIn(const QStringList& indexList) const {
  for (int i = 0; i < indexList.size(); ++i) {
    if (Names(indexList[i])) return i + 1;
  }
  return 0;
}

}  // namespace vantrel
