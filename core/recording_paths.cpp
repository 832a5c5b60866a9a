#include "core/recording_paths.h"

#include "platform/errors.h"
#include "platform/paths.h"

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

}  // namespace vantrel
