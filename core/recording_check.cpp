#include "core/recording_check.h"

#include <optional>

#include "platform/paths.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// The index-line fields a grid row shows: last name, first name, birth
// date, number and the date (core/recording_index.h, the grid's cells).
constexpr int kShownFields[] = {0, 1, 2, 3, 6};

// What a line says of its recording, for a message: "Baker Jan 01/02/1950
// 123, 01/10/2020 10:00:00".
QString Described(const QString& line) {
  const QStringList f = SplitIndexLine(line);
  QStringList patient;
  for (int i = 0; i < 4; ++i) {
    if (!f[i].isEmpty()) patient << f[i];
  }
  QString text = patient.isEmpty() ? QStringLiteral("no patient") : patient.join(QLatin1Char(' '));
  if (!f[6].isEmpty()) text += QStringLiteral(", ") + f[6];
  return text;
}

QString ReplacedMessage(const QString& hostPath) {
  return QStringLiteral("\"%1\" was stored anew, written into or removed by another program since it was read "
                        "here: nothing was printed, stored or deleted. Open the recording again to work on it as "
                        "it is now.")
      .arg(WindowsPathOf(hostPath));
}

}  // namespace

bool IsLoadedVersion(const AppState& state, const FileVersion& version) {
  return !state.loadedRecording.hostPath.isEmpty() && state.loadedRecording.version == version;
}

void CheckIsLoadedRecording(const AppState& state, const BinaryFile& file, const QString& hostPath) {
  if (state.loadedRecording.hostPath.isEmpty()) return;
  if (!IsLoadedVersion(state, file.VersionAtOpen())) throw RecordingReplaced(ReplacedMessage(hostPath));
}

void CheckLoadedRecordingUnchanged(const AppState& state) {
  const QString& path = state.loadedRecording.hostPath;
  if (path.isEmpty()) return;
  const std::optional<FileVersion> now = VersionOfFile(path);
  if (!now || !IsLoadedVersion(state, *now)) throw RecordingReplaced(ReplacedMessage(path));
}

bool RowShowsRecording(const AppState& state, const QString& rowLine, const QString& lineNow,
                       const FileVersion& version) {
  const QStringList row = SplitIndexLine(rowLine);
  const QStringList now = SplitIndexLine(lineNow);
  bool same = true;
  for (const int field : kShownFields) same = same && row[field] == now[field];
  return same || IsLoadedVersion(state, version);
}

QString RowRecordingChangedMessage(const QString& hostPath, const QString& rowLine, const QString& lineNow,
                                   const QString& outcome) {
  return QStringLiteral("\"%1\" no longer holds the recording the list showed (%2): it holds %3 now; another "
                        "program may have stored it under that name. The list now shows the file as it is: %4")
      .arg(WindowsPathOf(hostPath), Described(rowLine), Described(lineNow), outcome);
}

RowRecordingNow ReadRowRecording(const AppState& state, const QString& rowLine) {
  const QStringList f = SplitIndexLine(rowLine);
  const IndexedRecording recording = ResolveIndexedRecording(state.settings, f[4], f[5]);
  BinaryFile file(recording.hostPath, BinaryFile::Mode::Read);
  RowRecordingNow now;
  now.hostPath = recording.hostPath;
  now.version = file.VersionAtOpen();
  now.line = IndexLineOfOpenFile(file, state.settings.Taal, f[4], f[5]);
  return now;
}

}  // namespace vantrel
