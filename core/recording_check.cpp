#include "core/recording_check.h"

#include <optional>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "platform/text_trim.h"
#include "core/ecg_record_format.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"
#include "core/settings.h"

namespace vantrel {
namespace {

// The index-line fields a grid row shows: last name, first name, birth
// date, number and the date (core/recording_index.h, the grid's cells).
constexpr int kShownFields[] = {0, 1, 2, 3, 6};

// The samples of a record that are the recording: every channel but the
// auxiliary channel's last eight samples, where the exercise values and the
// heart rate a confirmed protocol writes stand.
constexpr qsizetype kComparedSamplesSize = ChannelOffset(kChannelAux) + 2 * kTailSecondBloodPressure;

// The fields of a record's text block that tell its patient and moment.
struct RecordField {
  int offset;  // within the text block
  int width;
};
constexpr RecordField kRecordingFields[] = {
    {kPatientNameOffset, kPatientFirstNameOffset - kPatientNameOffset},
    {kPatientFirstNameOffset, kPatientBirthDateOffset - kPatientFirstNameOffset},
    {kPatientBirthDateOffset, kPatientNumberOffset - kPatientBirthDateOffset},
    {kPatientNumberOffset, kHeaderLinesOffset - kPatientNumberOffset},
    {HeaderLineOffset(10), kHeaderLineWidth},
};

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

bool IsOwnWrite(const AppState& state, const FileVersion& version) {
  return state.ownRecordingWrites.contains(version);
}

void NoteOwnWrite(AppState& state, const FileVersion& version) {
  state.ownRecordingWrites.removeIf([&version](const FileVersion& v) {
    return v.device == version.device && v.inode == version.inode;
  });
  state.ownRecordingWrites.append(version);
}

bool IsLoadedVersion(const AppState& state, const FileVersion& version) {
  return (!state.loadedRecording.hostPath.isEmpty() && state.loadedRecording.version == version) ||
         IsOwnWrite(state, version);
}

bool SameShownText(QStringView a, QStringView b) {
  if (a == b) return true;
  const auto shown = [](QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
      if (!IsTrimmedCharacter(c)) kept += c;
    }
    return kept.toCaseFolded();
  };
  return shown(a) == shown(b);
}

bool HoldsSameRecording(QByteArrayView was, QByteArrayView now) {
  if (was.size() < kShortRecordSize || now.size() < kShortRecordSize) return false;
  if (was.first(kComparedSamplesSize) != now.first(kComparedSamplesSize)) return false;
  for (const RecordField& field : kRecordingFields) {
    const qsizetype at = kTextBlockOffset + field.offset;
    // A short one-record file ends before header line 7: both or neither.
    const bool inWas = was.size() >= at + field.width;
    if (inWas != (now.size() >= at + field.width)) return false;
    if (!inWas) continue;
    if (!SameShownText(FromWindows1252(was.data() + at, field.width), FromWindows1252(now.data() + at, field.width))) {
      return false;
    }
  }
  return true;
}

namespace {

// Whether the file `file` is open on holds the loaded recording, read through
// that open.
bool HoldsLoadedRecording(const AppState& state, BinaryFile& file) {
  const AppState::LoadedRecording& loaded = state.loadedRecording;
  if (IsLoadedVersion(state, file.VersionAtOpen())) return true;
  if (file.SizeAtOpen() != loaded.size || loaded.record.isEmpty()) return false;
  QByteArray now(loaded.record.size(), Qt::Uninitialized);
  file.Seek(loaded.recordOffset);
  now.truncate(file.ReadUpTo(now.data(), now.size()));
  return HoldsSameRecording(loaded.record, now);
}

}  // namespace

void CheckIsLoadedRecording(const AppState& state, BinaryFile& file, const QString& hostPath) {
  if (state.loadedRecording.hostPath.isEmpty()) return;
  if (!HoldsLoadedRecording(state, file)) throw RecordingReplaced(ReplacedMessage(hostPath));
}

void CheckLoadedRecordingUnchanged(const AppState& state) {
  const QString& path = state.loadedRecording.hostPath;
  if (path.isEmpty()) return;
  const std::optional<FileVersion> now = VersionOfFile(path);
  if (now && IsLoadedVersion(state, *now)) return;
  bool holds = false;
  if (now) {
    try {
      BinaryFile file(path, BinaryFile::Mode::Read);
      holds = HoldsLoadedRecording(state, file);
    } catch (const InOutError&) {
      // Gone or unreadable since: not the recording any more.
    }
  }
  if (!holds) throw RecordingReplaced(ReplacedMessage(path));
}

bool RowShowsRecording(const AppState& state, const QString& rowLine, const QString& lineNow,
                       const FileVersion& version) {
  const QStringList row = SplitIndexLine(rowLine);
  const QStringList now = SplitIndexLine(lineNow);
  bool same = true;
  for (const int field : kShownFields) same = same && SameShownText(row[field], now[field]);
  return same || IsOwnWrite(state, version);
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
