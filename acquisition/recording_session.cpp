/*
 * Runs one recording window's session. Each `Tick` asks the recorder for one block, reads its
 * frames into the shared lead buffers, and writes a record once a whole record has arrived. A
 * record is one block, or ten blocks for an ECG or a chosen triple. `WindowRecordingFile` reserves
 * a name when the mode is chosen, creates the file under a free name with the first record, and
 * then appends records at fixed offsets. `Finish` either adds the file to the index or discards
 * it. The expected call order is `Begin`, `AttachPort`, `ChooseMode` and `ChooseTriple`, `Tick`
 * repeatedly, then `Close`. The free functions shape samples and put exercise entries into the aux
 * channel.
 */
#include "acquisition/recording_session.h"

#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/message_pump.h"
#include "platform/paths.h"
#include "platform/text_trim.h"
#include "core/fixed_fields.h"
#include "core/language.h"
#include "core/recording_index.h"
#include "core/settings.h"
#include "core/slope_beats.h"
#include "core/program_profile.h"

namespace vantrel {

// --- line settings -----------------------------------------------------------

SerialSettings RecorderLineSettings(const QString& comportDriver, int comport, int baudrate, int parity) {
  SerialSettings s;
  s.device = ResolveSerialDevice(comportDriver, comport);
  // Baud rate and parity are mapped from the numeric codes kept in settings.
  s.baudRate = SerialBaudRate(baudrate);
  s.parity = SerialParityFromSetting(parity);
  return s;
}

// --- samples ---------------------------------------------------------------

void FillTestWave(LeadSamples& t) {
  // Builds five periods of 150 samples each. Within a period, r = 1..75 rises from 60 to 65, and r
  // = 76..150 falls from 240 to 235. Examples: i = 75 gives 65, i = 76 gives 240, i = 151 starts
  // again at 60. Two copies then fill samples 0..3000, so the buffer must hold at least 3001
  // samples.
  t[0] = 60;
  for (int i = 1; i <= 750; ++i) {
    const int r = ((i - 1) % 150) + 1;
    t[i] = static_cast<uint16_t>(r <= 75 ? 60 + r / 15 : 240 - (r - 75) / 15);
  }
  for (int m = 0; m <= 750; ++m) t[750 + m] = t[m];
  for (int m = 0; m <= 1500; ++m) t[1500 + m] = t[m];
}

void StretchGeneration0(LeadBufferSet& leads) {
  for (int lead : kRecorderChannels) {
    LeadSamples& x = leads[lead];
    std::array<uint16_t, 2251> y;
    std::copy_n(x.begin(), y.size(), y.begin());
    // Spreads the first 2251 samples over 3001 slots. Slot i takes y[3i/4], so i = 1, 2, 3, 4 read
    // y[0], y[1], y[2], y[3], and i = 3000 reads y[2250]. The copy in `y` is needed because `x` is
    // overwritten while it is read.
    for (int i = 0; i <= 3000; ++i) x[i] = y[3 * i / 4];
  }
}

ChannelSamples RebasedChannel(const LeadSamples& x) {
  // The minimum is taken over samples 80..2900 only.
  uint16_t m = x[80];
  for (int i = 81; i <= 2900; ++i) m = std::min(m, x[i]);
  ChannelSamples out;
  for (int i = 0; i < kRecordSamples; ++i)
    out[i] = x[i] >= m ? static_cast<uint16_t>(x[i] - m + 60) : x[i];
  return out;
}

std::array<int32_t, kLeadCount> ComputeLeadMeans(const LeadBufferSet& leads) {
  std::array<int32_t, kLeadCount> means{};
  for (int k = 0; k < kLeadCount; ++k) {
    int32_t sum = 0;
    for (int n = 2450; n <= 2900; ++n) {
      const int32_t i = leads[kLeadI][n];
      const int32_t ii = leads[kLeadII][n];
      int32_t v;
      switch (k) {
        case kLeadIII: v = static_cast<uint16_t>(ii - i + 4096); break;
        case kLeadAVR: v = static_cast<uint16_t>((8192 - i - ii) / 2); break;
        case kLeadAVL: v = static_cast<uint16_t>((2 * i - ii + 4096) / 2); break;
        case kLeadAVF: v = static_cast<uint16_t>((2 * ii - i + 4096) / 2); break;
        default: v = leads[k][n]; break;
      }
      sum += v;
    }
    // The sum covers n = 2450..2900 and is divided by 450.
    means[k] = sum / 450;
  }
  return means;
}

// --- exercise values ---------------------------------------------------------

namespace {

std::optional<int> ExerciseNumber(const QString& caption, const QString& text, QStringList& rejected) {
  const QString trimmed = TrimText(text);
  // A blank entry gives no value and is not reported.
  if (trimmed.isEmpty()) return std::nullopt;
  int value = 0;
  if (ParseIniInteger(trimmed, &value) && value >= 0 && value <= 0xFFFF) return value;
  // Text that is not an integer from 0 to 65535 is reported as caption plus quoted text, for
  // example Watt "12a", and gives no value.
  rejected.append(QStringLiteral("%1 \"%2\"").arg(caption, trimmed));
  return std::nullopt;
}

}  // namespace

ExerciseValues ParseExerciseValues(const ExerciseEntries& e) {
  ExerciseValues v;
  v.workload = ExerciseNumber(e.workloadCaption, e.workload, v.rejected);
  v.firstBloodPressure = ExerciseNumber(e.bloodPressureCaption, e.bloodPressureFirst, v.rejected);
  v.secondBloodPressure = ExerciseNumber(e.bloodPressureCaption, e.bloodPressureSecond, v.rejected);
  // Both blood-pressure numbers use the RR caption; the heart rate is always captioned "HR".
  v.heartRate = ExerciseNumber(QStringLiteral("HR"), e.heartRate, v.rejected);
  return v;
}

QString RejectedEntriesText(const QStringList& rejected) {
  return QStringLiteral("Not a whole number from 0 to 65535: %1. The record was stored without it.")
      .arg(rejected.join(QStringLiteral(", ")));
}

void PutExerciseValues(ChannelSamples& aux, const ExerciseValues& v) {
  // Only present values are written; a missing one leaves that tail pair of the aux channel as it
  // was.
  if (v.secondBloodPressure) SetTailPair(aux, kTailSecondBloodPressure, *v.secondBloodPressure);
  if (v.firstBloodPressure) SetTailPair(aux, kTailFirstBloodPressure, *v.firstBloodPressure);
  if (v.workload) SetTailPair(aux, kTailWorkload, *v.workload);
  if (v.heartRate) SetTailPair(aux, kTailHeartRate, *v.heartRate);
}

// --- file names and the index --------------------------------------------

namespace {

QString NumberedName(const QString& base, int n) {
  if (n <= 1) return base;
  QString stem = base;
  // The last four characters are assumed to be the extension. Example: base "x.ecg" with n = 3
  // gives "x_3.ecg".
  stem.chop(4);  // ".ecg"
  return stem + QStringLiteral("_%1.ecg").arg(n);
}

}  // namespace

QString FreeRecordingFileName(const QString& hostDir, const QDateTime& when) {
  const QString base = RecordingFileName(when);
  // Tries n = 1..9999 and returns the first name whose mapped path does not exist. This only
  // checks; the file is created later.
  for (int n = 1; n < 10000; ++n) {
    const QString name = NumberedName(base, n);
    if (!FileExists(MapWindowsPath(name, hostDir))) return name;
  }
  throw InOutError(QStringLiteral("No free file name for \"%1\" in \"%2\"").arg(base, WindowsPathOf(hostDir)));
}

NewRecordingFile StoreNewRecordingFile(const QString& hostDir, const QDateTime& when, const QByteArray& firstRecord,
                                       const std::function<void(const QString& name)>& beforeName) {
  const QString base = RecordingFileName(when);
  NewRecordingFile made;
  made.file = WriteNewFileUnderFreeName(
      hostDir, [&base](int n) { return NumberedName(base, n + 1); }, firstRecord, beforeName, &made.name);
  return made;
}

void WindowRecordingFile::Name(const QDateTime& when) {
  // Repeated calls keep the first name until `Finish` clears `named_`.
  if (named_) return;
  hostDir_ = EnterRecordingFolder(state_, state_.settings.WorkDir);
  nameTime_ = when;
  const QString name = FreeRecordingFileName(hostDir_, nameTime_);
  hostPath_ = MapWindowsPath(name, hostDir_);
  // The previous file name is kept so that `Finish` can restore it when nothing is recorded.
  previousEcgFile_ = state_.CurrentEcgFile;
  state_.CurrentEcgFile = name;
  named_ = true;
}

void WindowRecordingFile::ChooseMode(const QDateTime& when, bool ecg) {
  Name(when);
  ecg_ = ecg;
  if (ecg) {
    // Only the ECG mode clears these two flags; MON leaves them as they are.
    state_.MonModeActive = 0;
    state_.DialogCancelled = 0;
  }
}

void WindowRecordingFile::RequireName() const {
  if (!named_) throw InOutError(QStringLiteral("No recording file is open"));
}

QStringList WindowRecordingFile::WriteRecord(bool exercise, const ExerciseEntries& entries, const QDateTime& when,
                                             LongExerciseLine longLines) {
  RequireName();
  const WindowRecord record = BuildWindowRecord(state_, exercise, entries, when, longLines);
  // The record is appended even when some entries were rejected; the rejected list goes back for
  // the window to report.
  Append(record.bytes);
  return record.rejected;
}

void WindowRecordingFile::Append(const QByteArray& record) {
  RequireName();
  if (!file_.IsOpen()) {
    // The change is left, held, before the file takes its name; one that
    // cannot be left (a full disk) records nothing: the recording would
    // reach the index no other way.
    NewRecordingFile made = StoreNewRecordingFile(hostDir_, nameTime_, record, [this](const QString& name) {
      indexChange_.emplace(
          LeaveRecordingChange(state_.settings.WorkDir, name, WaitingIndexChange::Kind::Add, IfNotLeft::Refuse));
    });
    file_ = std::move(made.file);
    // The file may have been created under a different free name than the one `Name` reserved, so
    // the path and the current file follow the name actually used.
    hostPath_ = MapWindowsPath(made.name, hostDir_);
    state_.CurrentEcgFile = made.name;
    // Record 0 is in the file, so the next append goes to index 1.
    recordsWritten_ = 1;
    return;
  }
  // `recordsWritten_` is the next record's slot; it only advances after `AppendWindowRecord`
  // returns without throwing.
  AppendWindowRecord(file_, hostPath_, recordsWritten_, record);
  ++recordsWritten_;
}

WindowRecordingFile::End WindowRecordingFile::Finish(QStringList& errors) {
  End end;
  if (!named_) return end;
  // Cleared first, so a second `Finish` returns an empty `End` at once.
  named_ = false;
  const bool created = file_.IsOpen();
  if (created && recordsWritten_ > 0) {
    try {
      file_.Sync();
    } catch (const PlatformError& e) {
      // Sync and index errors are collected in `errors`, not thrown, so the rest of the finish
      // still runs.
      errors.append(e.Message());
    }
  }
  file_.Close();
  if (recordsWritten_ == 0) {
    // Nothing was recorded whole: no recording rather than one made of
    // whatever the buffers held; its file never appeared.
    indexChange_.reset();
    state_.CurrentEcgFile = previousEcgFile_;
    // No ECG: no reference points to edit.
    if (ecg_) state_.DialogCancelled = 1;
    state_.NewRecordingPath.clear();
    end.discarded = true;
    return end;
  }
  // What follows works on this file, whether or not its index line is saved.
  state_.NewRecordingPath = hostPath_;
  try {
    if (indexChange_) {
      AddRecordingToIndex(state_, *indexChange_);
    } else {
      // Without a held change from file creation, the file is added to the index directly.
      AddRecordingToIndex(state_, state_.settings.WorkDir, state_.CurrentEcgFile);
    }
    end.indexed = true;
  } catch (const PlatformError& e) {
    errors.append(e.Message());
  }
  indexChange_.reset();
  return end;
}

// --- the record ------------------------------------------------------------

WindowRecord BuildWindowRecord(AppState& state, bool exercise, const ExerciseEntries& entries,
                               const QDateTime& when, LongExerciseLine longLines) {
  const LeadBufferSet& leads = state.LeadBuffers;
  WindowRecord out;
  ExerciseValues values;
  if (exercise) {
    values = ParseExerciseValues(entries);
    out.rejected = values.rejected;
  }

  EcgHeaderData& header = state.EcgHeader;
  // Every reference point is set to 1 in the shared header, which the record then copies.
  header.RefPoints.fill(1);
  if (exercise) {
    const auto line = [longLines](const QString& text, auto& field) {
      // With `Cut`, text longer than the field is shortened to the field's size first; any other
      // choice passes the whole text to `StrToFixedField`.
      StrToFixedField(longLines == LongExerciseLine::Cut ? text.left(int(field.size())) : text, field);
    };
    line(entries.workloadCaption + ' ' + entries.workload, header.HeaderLines[0]);
    // Example: "RR 120 / 80".
    line(entries.bloodPressureCaption + ' ' + entries.bloodPressureFirst + QStringLiteral(" / ") +
             entries.bloodPressureSecond,
         header.HeaderLines[1]);
    line(entries.conclusionCaption + ' ' + entries.conclusion, header.HeaderLines[2]);
  }
  StrToFixedField(DateTimeText(when), header.HeaderLines[9]);
  StrToFixedField(state.settings.CurrentUser + ' ', header.HeaderLines[10]);

  EcgRecordData record;
  for (int ch = 0; ch < kRecordChannelCount; ++ch) record.Channels[ch] = RebasedChannel(leads[kChannelLeads[ch]]);
  // The exercise values go into the aux channel after rebasing, so the rebase does not shift them.
  if (exercise) PutExerciseValues(record.Channels[kChannelAux], values);
  record.RefPoints = header.RefPoints;
  record.Text = static_cast<const EcgTextBlock&>(header);
  out.bytes = EncodeRecord(record);
  return out;
}

void AppendWindowRecord(BinaryFile& file, const QString& hostPath, int index, const QByteArray& bytes) {
  // One write at the record's place; a failed write leaves the file as it
  // was, so the records before it stay whole and later ones stay aligned.
  const qint64 offset = RecordOffset(index);
  try {
    file.WriteAt(offset, bytes.constData(), bytes.size());
  } catch (const PlatformError&) {
    // Cuts the file back to the record's offset before the error goes on.
    QFile::resize(hostPath, offset);
    throw;
  }
}

// --- the session -----------------------------------------------------------

RecordingSession::RecordingSession(AppState& state)
    : state_(state), recordSamples_(BlockSamples(state.settings.EcgType)) {
  // Without resends the first failed wait for a frame start ends the block.
  if (!state.Profile().recording.resendsForFrameStart) limits.maxResends = 0;
  // No beat is known until DetectBeats runs on this window's buffers.
  if (state.Profile().recording.slopeBeatAverages) state.AverageRPeaks.fill(kNoAverageRPeak);
}

RecordingSession::~RecordingSession() {
  // A session already closed is not closed again; otherwise the destructor closes with `pixels`
  // false and swallows any error.
  if (closed_) return;
  try {
    Close(false);
  } catch (...) {
    // A destructor reports nothing; the window runs Close itself.
  }
}

void RecordingSession::Begin() {
  // `DialogCancelled` stays 1 unless `Finish` or the ECG mode changes it.
  state_.DialogCancelled = 1;
  blockStart_ = 0;
  if (state_.Profile().recording.highResInsteadOfPixels)
    highRes_ = ReadIntegerSetting(kKeyHighRes);
}

void RecordingSession::AttachPort(std::unique_ptr<SerialPort> port) {
  port_ = std::move(port);
  // Discards up to 27 waiting bytes and stops at the first byte that times out.
  for (int i = 0; i < 27; ++i) {
    uint8_t byte = 0;
    if (!port_->ReadByte(byte, limits.byteTimeoutMs)) break;  // the readers report a silent recorder
  }
  Sleep(10);
  const int ecgType = state_.settings.EcgType;
  const bool testWave =
      state_.Profile().recording.testWaveOnlyForGeneration2 ? ecgType == 2 : ecgType >= 2;
  if (testWave) FillTestWave(state_.LeadBuffers[kLeadAux]);
}

void RecordingSession::ChooseMode(RecordingMode mode) {
  // The mode is chosen once. `None`, a second choice, or a choice after `Close` is ignored.
  if (mode_ != RecordingMode::None || mode == RecordingMode::None || closed_) return;
  file_.ChooseMode(now(), mode == RecordingMode::Ecg);
  mode_ = mode;
}

int ChooseExerciseTriple(AppState& state, int item) {
  state.MonModeActive = 1;
  // An out-of-range item, for example -1, falls back to triple 0.
  return item < 0 || item >= kTripleItemCount ? 0 : item;
}

void RecordingSession::ChooseTriple(int item) {
  shownTriple_ = ChooseExerciseTriple(state_, item);
  tripleChosen_ = true;
}

TickOutcome RecordingSession::Tick(const TickInputs& inputs) {
  TickOutcome out;
  if (closed_ || !port_) return out;
  out.ran = true;
  // "A" asks the recorder for the next block.
  port_->WriteString("A");
  const int ecgType = state_.settings.EcgType;
  const int a = BlockSamples(ecgType);
  // An ECG record or a chosen triple takes 10 blocks of `a` samples; otherwise a record is one
  // block. `blockStart_` steps through 0, a, …, 9a, and after the tenth block it reaches 10a > 9a,
  // so the record completes.
  recordSamples_ = (tripleChosen_ || mode_ == RecordingMode::Ecg) ? 10 * a : a;
  // Resets a position that no longer fits when the record length has shrunk.
  if (blockStart_ > recordSamples_ - a) blockStart_ = 0;

  FrameReaderContext ctx(*port_, state_.LeadBuffers, decoder_);
  ctx.sink = sink;
  ctx.screenHeight = screenHeight;
  ctx.decimalSeparator = QLocale().decimalPoint();
  ctx.limits = limits;
  const RecordingWindowProfile& profile = state_.Profile().recording;
  ctx.spikeLimits = SpikeLimitsOf(profile);
  // Where HIGHRES replaces the pixel mode there are no pixel readers.
  const FrameReaderKind reader = ChooseFrameReader(ecgType, inputs.pixels && !profile.highResInsteadOfPixels);
  // In the high-resolution profile, reading `PicData` zeroes `highRes_`, which `Close` then
  // stores.
  if (profile.highResInsteadOfPixels && reader == FrameReaderKind::PicData) highRes_ = 0;
  const ReadResult read = ReadFrames(reader, ctx, blockStart_, a);
  // On a failed read `blockStart_` does not move, so the same block is asked for again on the next
  // tick.
  if (!read.ok) {
    out.readError = read.error;
    return out;
  }
  blockStart_ += a;
  if (blockStart_ <= recordSamples_ - a) return out;

  blockStart_ = 0;
  out.recordComplete = true;
  if (mode_ == RecordingMode::Ecg) {
    recordCompleted_ = true;
    WriteRecord(inputs.entries);
    out.recordWritten = true;
    state_.AnalysisEnabled = 0;
    out.ecgDone = true;
  } else if (mode_ == RecordingMode::Mon && tripleChosen_) {
    recordCompleted_ = true;
    int rate = 0;
    if (profile.slopeBeatAverages) {
      // The averages run the detector and the rate runs it once more on the
      // same buffers: one run serves both.
      rate = DetectBeats(state_.LeadBuffers, ecgType, state_.AverageRPeaks);
      out.slopeAverageFound = SlopeAverageSums(state_.LeadBuffers, SlopeBeatsToAverage(state_.AverageRPeaks),
                                               shownTriple_, slopeSums_);
    } else {
      rate = DetectLiveHeartRate(state_);
      AverageTripleBeats(state_.LeadBuffers, state_.RPeaks, shownTriple_, state_.settings.Filter,
                         state_.AverageBeats);
    }
    out.averaged = true;
    out.detectedRate = rate;
    // A detected rate of 0 is shown as 72; each MON record adds 10 seconds.
    liveHeartRate_ = rate == 0 ? 72 : rate;
    exerciseSeconds_ += 10;
    if (inputs.save) {
      ExerciseEntries entries = inputs.entries;
      // The live rate replaces the heart-rate entry before parsing.
      entries.heartRate = QString::number(liveHeartRate_);
      out.rejectedEntries = WriteRecord(entries);
      out.recordWritten = true;
    }
  }
  return out;
}

QStringList RecordingSession::WriteRecord(const ExerciseEntries& entries) {
  file_.RequireName();
  // Generation-0 buffers are stretched in place, so they stay stretched after the write.
  if (state_.settings.EcgType == 0) StretchGeneration0(state_.LeadBuffers);
  return file_.WriteRecord(mode_ == RecordingMode::Mon, entries, now(), LongExerciseLine::FirstCharacter);
}

CloseOutcome RecordingSession::Close(bool pixels) {
  CloseOutcome out;
  if (closed_) return out;
  closed_ = true;
  QStringList errors;

  // The means of a record that came in here; a window closed before that
  // keeps the old ones rather than take them from whatever the buffers held.
  const RecordingWindowProfile& profile = state_.Profile().recording;
  // Means are computed only if a record completed in this session.
  const bool storeMeans = profile.usesLeadMeans && recordCompleted_;
  if (storeMeans) state_.LeadMeans = ComputeLeadMeans(state_.LeadBuffers);
  if (mode_ == RecordingMode::Ecg || profile.pixelModeWrittenEveryClose) {
    // One rewrite: the mode key, then the means.
    SettingValues keys;
    if (profile.highResInsteadOfPixels)
      keys.append({kKeyHighRes, highRes_});
    else
      keys.append({kKeyPixelmode, pixels ? 1 : 0});
    // Means are written only in ECG mode, in the same settings write as the mode key.
    if (storeMeans && mode_ == RecordingMode::Ecg) {
      for (int k = 0; k < kLeadCount; ++k) keys.append({kKeyMeans[k], state_.LeadMeans[k]});
    }
    try {
      WriteSettings(keys);
    } catch (const PlatformError& e) {
      errors.append(e.Message());
    }
  }

  if (profile.portClosedByOpener && port_) {
    // The port stays open until the window's opener closes it.
    port_->SetRts(false);
    port_->SetDtr(false);
  } else {
    // Resetting the port closes it; the other branch only drops RTS and DTR.
    port_.reset();  // DTR and RTS off, closed
  }

  const int32_t battery = decoder_.BatteryLevel;
  // Only generations 0 and 1 are checked, and a level of 0 never counts as low. Example: 12000 /
  // 2048 = 5, which is below 7, so the battery is low.
  out.batteryLow = state_.settings.EcgType < 2 && battery != 0 && battery / 2048 < 7;
  if (out.batteryLow) out.batteryWarning = StringText(StringId(126, state_.settings.Taal));

  out.indexed = file_.Finish(errors).indexed;
  // `errors` stays unset when nothing failed.
  if (!errors.isEmpty()) out.errors = errors;
  return out;
}

}  // namespace vantrel
