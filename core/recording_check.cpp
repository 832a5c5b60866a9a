/*
 * Decides whether a recording file still holds the recording a window or grid row shows, so
 * commands never print, store or delete from another one. A file at a remembered version (the
 * loaded recording's, or the one this program's own last write left, kept once per device and
 * inode) passes without a read. Any other file is read again through the same open and compared by
 * samples and by the patient and moment fields, ignoring letter case and blanks.
 * CheckIsLoadedRecording and CheckLoadedRecordingUnchanged throw RecordingReplaced on failure,
 * while FollowShownRecord moves the remembered record onto what was just shown.
 */
#include "core/recording_check.h"

#include <iterator>
#include <optional>

#include <QDir>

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

// The index-line fields a grid row shows: the four patient fields, then the
// date (core/recording_index.h, the grid's cells).
constexpr int kPatientFieldCount = 4;
// Fields 4 and 5 of an index line are the folder and file name, so the date is field 6.
constexpr int kDateField = 6;

// The samples of a record that are the recording: every channel but the
// auxiliary channel's last eight samples, where the exercise values and the
// heart rate a confirmed protocol writes stand.
constexpr qsizetype kComparedSamplesSize = ChannelOffset(kChannelAux) + 2 * kTailSecondBloodPressure;

// The fields of a record's text block that tell its patient and moment.
struct RecordField {
  // Each width is the distance to the next field's offset, in bytes.
  int offset;  // within the text block
  int width;
};
// The patient's four fields first (kPatientFieldCount), then the moment.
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
  // SplitIndexLine fills any missing field with an empty string, so f[6] can be read even for a
  // line with too few stars.
  const QStringList f = SplitIndexLine(line);
  QStringList patient;
  // Empty patient fields are skipped: "Baker**01/02/1950*" gives "Baker 01/02/1950".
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
  // Matching on device and inode alone keeps one entry per file, so a second write replaces the
  // first write's version instead of adding to it.
  state.ownRecordingWrites.removeIf([&version](const FileVersion& v) {
    return v.device == version.device && v.inode == version.inode;
  });
  state.ownRecordingWrites.append(version);
}

bool IsLoadedVersion(const AppState& state, const FileVersion& version) {
  // An empty hostPath means nothing was loaded, so a default version there never counts as a
  // match.
  return (!state.loadedRecording.hostPath.isEmpty() && state.loadedRecording.version == version) ||
         IsOwnWrite(state, version);
}

bool SameShownText(QStringView a, QStringView b) {
  // Equal views skip building the folded copies.
  if (a == b) return true;
  const auto shown = [](QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
      // Blanks are dropped wherever they stand, not only at the ends: " Baker " and "BA KER" both
      // become "baker".
      if (!IsTrimmedCharacter(c)) kept += c;
    }
    return kept.toCaseFolded();
  };
  return shown(a) == shown(b);
}

bool SamePatientText(QStringView a, QStringView b) {
  // A field holding only "-", with or without blanks around it, is compared as empty, so "-"
  // matches "".
  const auto patient = [](QStringView text) { return SameShownText(text, u"-") ? QStringView() : text; };
  return SameShownText(patient(a), patient(b));
}

bool HoldsSameRecording(QByteArrayView was, QByteArrayView now) {
  // A read shorter than a short record is never the same recording, even when both are equally
  // short.
  if (was.size() < kShortRecordSize || now.size() < kShortRecordSize) return false;
  // Samples are compared byte for byte, stopping before the auxiliary channel's last eight
  // samples, which the programs edit.
  if (was.first(kComparedSamplesSize) != now.first(kComparedSamplesSize)) return false;
  for (int i = 0; i < int(std::size(kRecordingFields)); ++i) {
    const RecordField& field = kRecordingFields[i];
    const qsizetype at = kTextBlockOffset + field.offset;
    // A short one-record file ends before header line 7: both or neither.
    const bool inWas = was.size() >= at + field.width;
    // If one read is long enough for the field and the other is not, the records differ.
    if (inWas != (now.size() >= at + field.width)) return false;
    if (!inWas) continue;
    const QString a = FromWindows1252(was.data() + at, field.width);
    const QString b = FromWindows1252(now.data() + at, field.width);
    if (!(i < kPatientFieldCount ? SamePatientText(a, b) : SameShownText(a, b))) return false;
  }
  return true;
}

namespace {

// Whether the file `file` is open on holds the loaded recording, read through
// that open.
bool HoldsLoadedRecording(const AppState& state, BinaryFile& file) {
  const AppState::LoadedRecording& loaded = state.loadedRecording;
  // A matching version makes the comparison read unnecessary.
  if (IsLoadedVersion(state, file.VersionAtOpen())) return true;
  // A different size, or no record remembered to compare with, refuses the file without reading
  // it.
  if (file.SizeAtOpen() != loaded.size || loaded.record.isEmpty()) return false;
  QByteArray now(loaded.record.size(), Qt::Uninitialized);
  file.Seek(loaded.recordOffset);
  // The buffer is cut to what was actually read, so a file that has shrunk fails the comparison.
  now.truncate(file.ReadUpTo(now.data(), now.size()));
  return HoldsSameRecording(loaded.record, now);
}

}  // namespace

void CheckIsLoadedRecording(const AppState& state, BinaryFile& file, const QString& hostPath) {
  if (state.loadedRecording.hostPath.isEmpty()) return;
  if (!HoldsLoadedRecording(state, file)) throw RecordingReplaced(ReplacedMessage(hostPath));
}

bool IsReadingOf(const AppState::LoadedRecording& read, const QString& hostPath) {
  // cleanPath makes "a//b.ecg" and "a/./b.ecg" count as one file.
  return !read.hostPath.isEmpty() && QDir::cleanPath(read.hostPath) == QDir::cleanPath(hostPath);
}

void FollowShownRecord(AppState& state, BinaryFile& file, const QString& hostPath, qint64 recordOffset,
                       const QByteArray& bytes) {
  AppState::LoadedRecording& loaded = state.loadedRecording;
  if (!IsReadingOf(loaded, hostPath)) return;
  // The old record is compared before it is replaced; a file that fails keeps the old state, so
  // the next check refuses it.
  if (!HoldsLoadedRecording(state, file)) return;
  loaded.version = file.VersionAtOpen();
  loaded.size = file.SizeAtOpen();
  loaded.recordOffset = recordOffset;
  loaded.record = bytes;
}

void CheckLoadedRecordingUnchanged(const AppState& state) {
  const QString& path = state.loadedRecording.hostPath;
  if (path.isEmpty()) return;
  // No version means the file is gone: no open is tried and the check fails.
  const std::optional<FileVersion> now = VersionOfFile(path);
  if (now && IsLoadedVersion(state, *now)) return;
  bool holds = false;
  if (now) {
    try {
      // The file is opened only when its version is neither the loaded one nor this program's own
      // write.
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
  // A row passes when its date and all four patient fields match, or when the file is at this
  // program's own last write.
  bool same = SameShownText(row[kDateField], now[kDateField]);
  for (int field = 0; field < kPatientFieldCount; ++field) same = same && SamePatientText(row[field], now[field]);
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
  // IndexLineOfOpenFile closes the file, so its version is taken first, from the same open that
  // builds the line.
  now.line = IndexLineOfOpenFile(file, state.settings.Taal, f[4], f[5]);
  return now;
}

}  // namespace vantrel
