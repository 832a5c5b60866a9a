#include "display/extract_commands.h"

#include <algorithm>

#include <QFileInfo>

#include "platform/atomic_write.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/modal_result.h"
#include "platform/paths.h"
#include "platform/text_trim.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/message_text.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/recording_paths.h"

namespace vantrel {

namespace {

constexpr int kReplaceQuestionText = 240;
constexpr uint16_t kLimbLeadStart = 65335;
constexpr uint16_t kOtherLeadStart = 60000;

// Puts the current directory and the header back however the indexing ends:
// the viewer goes on showing (and reloading) the recording it shows.
class KeepViewedRecording {
 public:
  explicit KeepViewedRecording(AppState& state)
      : state_(state), dir_(state.currentDir.Path()), header_(state.EcgHeader) {}
  ~KeepViewedRecording() {
    state_.currentDir.Set(dir_);
    state_.EcgHeader = header_;
  }
  KeepViewedRecording(const KeepViewedRecording&) = delete;
  KeepViewedRecording& operator=(const KeepViewedRecording&) = delete;

 private:
  AppState& state_;
  QString dir_;
  EcgHeaderData header_;
};

}  // namespace

ExtractEntries ExtractProposal(const EcgHeaderData& header, const QDateTime& now) {
  ExtractEntries e;
  e.fileName = RecordingFileName(now);
  e.name = FixedFieldToTrimmedString(header.PatientName);
  e.firstName = FixedFieldToTrimmedString(header.PatientFirstName);
  e.birthDate = FixedFieldToTrimmedString(header.PatientBirthDate);
  e.number = FixedFieldToTrimmedString(header.PatientNumber);
  return e;
}

QString ExtractFileName(const QString& typed) {
  QString name = TrimText(typed);
  if (name.isEmpty()) return QString();
  if (!name.endsWith(QLatin1String(".ecg"), Qt::CaseInsensitive)) name += QStringLiteral(".ecg");
  // A name starting with a dot is hidden: the reindex and the file lists
  // would never show the recording.
  if (name.startsWith(QLatin1Char('.')) || !IsPlainRecordingName(name) || !IndexableFileName(name)) {
    return QString();
  }
  return name;
}

ChannelSamples RebasedChannel(const LeadSamples& lead, uint16_t start) {
  const uint16_t m = std::min(start, *std::min_element(lead.begin() + 80, lead.begin() + 2901));
  ChannelSamples out{};
  for (int i = 0; i < kRecordSamples; ++i) {
    const uint16_t v = lead[i];
    out[i] = v >= m ? static_cast<uint16_t>(v - m + 60) : v;
  }
  return out;
}

EcgRecordData ExtractedRecord(const AppState& state, const ExtractEntries& entries, const QDateTime& now) {
  EcgRecordData record;
  for (int c = 0; c < kRecordChannelCount; ++c) {
    const uint16_t start = c <= kChannelII ? kLimbLeadStart : kOtherLeadStart;
    record.Channels[c] = RebasedChannel(state.LeadBuffers[kChannelLeads[c]], start);
  }
  record.RefPoints.fill(1);
  EcgTextBlock& text = record.Text;
  text = static_cast<const EcgTextBlock&>(state.EcgHeader);
  StrToFixedField(TrimText(entries.name), text.PatientName);
  StrToFixedField(TrimText(entries.firstName), text.PatientFirstName);
  StrToFixedField(TrimText(entries.birthDate), text.PatientBirthDate);
  StrToFixedField(TrimText(entries.number), text.PatientNumber);
  StrToFixedField(DateTimeText(now), text.HeaderLines[9]);
  StrToFixedField(state.settings.CurrentUser + QLatin1Char(' '), text.HeaderLines[10]);
  return record;
}

ExtractResult ExtractRecording(AppState& state, const ExtractEntries& entries, const QDateTime& now) {
  const QString name = ExtractFileName(entries.fileName);
  if (name.isEmpty()) {
    Dialogs().ShowMessage(QStringLiteral("\"%1\" is no file name for a recording. Please type a name without a "
                                         "folder, such as %2")
                              .arg(TrimText(entries.fileName), RecordingFileName(now)));
    return ExtractResult::Refused;
  }
  const QString workDir = state.settings.WorkDir;
  const QString hostDir = FolderHostPath(workDir);
  if (hostDir.isEmpty() || !DirectoryExists(hostDir)) {
    throw InOutError(MissingDirectoryMessage(workDir));
  }
  const QString path = MapWindowsPath(name, hostDir);
  if (!state.CurrentEcgFile.isEmpty() && SameFile(path, state.currentDir.Resolve(state.CurrentEcgFile))) {
    Dialogs().ShowMessage(
        QStringLiteral("\"%1\" is the recording on screen. Please choose another name for the extract").arg(name));
    return ExtractResult::Refused;
  }
  if (FileExists(path)) {
    const QString question = MessageText(kReplaceQuestionText, state.settings.Taal);
    if (Dialogs().MessageDlg(question, MsgKind::Confirmation, mbYesNo) != mrYes) return ExtractResult::Declined;
  }
  // The leads and texts come from the recording on screen as it was read:
  // one another program stored anew under its name since is not taken.
  CheckLoadedRecordingUnchanged(state);
  // Left before the file is stored: killed at any moment after, this
  // program leaves the index right at its next write. The index takes the
  // file's own name (its case as on disk when it existed).
  LeftIndexChange change = LeaveRecordingChange(workDir, QFileInfo(path).fileName(), WaitingIndexChange::Kind::Add);
  AtomicWriteFile(path, EncodeRecord(ExtractedRecord(state, entries, now)));
  KeepViewedRecording keep(state);
  try {
    AddRecordingToIndex(state, change);
  } catch (const IndexChangeWaits& waits) {
    // Written, its line left for the index's next write: the extract is
    // done, and its window must not invite storing it again.
    Dialogs().MessageDlg(waits.Message(), MsgKind::Error, mbOK);
  }
  return ExtractResult::Written;
}

}  // namespace vantrel
