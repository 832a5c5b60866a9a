#include "acquisition/parallel_session.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "core/settings.h"
#include "core/slope_beats.h"

namespace vantrel {

int CalibratedDelay(int delay, int64_t spanMs) {
  const int64_t from = std::max(delay, 1);
  const int64_t span = std::max<int64_t>(spanMs, 1);
  return int(std::clamp<int64_t>(from * 10000 / span, 1, kMaxDelay));
}

int DelayFromSetting(int stored) {
  if (stored < 0) return 1;
  return std::min(stored, kMaxDelay);
}

ParallelRecordingSession::ParallelRecordingSession(AppState& state, std::unique_ptr<ParallelPort> port)
    : state_(state), port_(std::move(port)) {
  if (port_) portName_ = port_->Name();
  // No beat is known until DetectBeats runs on this window's buffers.
  state_.AverageRPeaks.fill(kNoAverageRPeak);
}

ParallelRecordingSession::~ParallelRecordingSession() {
  if (closed_) return;
  try {
    Close(ExerciseEntries());
  } catch (...) {
    // A destructor reports nothing; the window runs Close itself.
  }
}

void ParallelRecordingSession::Activate() {
  state_.DialogCancelled = 1;
  samplePos_ = 0;
  const IniFile ini{QLatin1String(kSettingsFileName)};
  delay_ = DelayFromSetting(ini.ReadInteger(QStringLiteral("SETUP"), QStringLiteral("Delay"), kDefaultDelay));
  delayLoops_ = int64_t(delay_) * 500;
}

void ParallelRecordingSession::ChooseMode(ParallelMode mode) {
  if (mode_ != ParallelMode::None || mode == ParallelMode::None || closed_) return;
  file_.ChooseMode(now(), mode == ParallelMode::Ecg);
  mode_ = mode;
  if (mode == ParallelMode::Ecg) {
    passStartUs_ = clock.nowUs();
    waitedAtPassStartUs_ = pace_.WaitedUs();
  }
}

void ParallelRecordingSession::ChooseTriple(int item) {
  showTriple_ = ChooseExerciseTriple(state_, item);
  tripleChosen_ = true;
}

ParallelTickOutcome ParallelRecordingSession::Tick(const ParallelTickInputs& inputs) {
  ParallelTickOutcome out;
  if (closed_ || !port_) return out;
  const int passLength = tripleChosen_ || mode_ == ParallelMode::Ecg ? kParPassSamples : kParBlockSamples;

  ParallelReadContext ctx(*port_, state_.LeadBuffers);
  ctx.delayLoops = delayLoops_;
  ctx.ecgType = state_.settings.EcgType;
  ctx.monMode = mode_ == ParallelMode::Mon;
  ctx.screenHeight = screenHeight;
  ctx.clientHeight = clientHeight;
  ctx.decimalSeparator = decimalSeparator;
  ctx.sink = sink;
  ctx.pace = &pace_;
  ctx.batteryLevel = batteryLevel_;
  NieuweData(ctx, samplePos_, kParBlockSamples);
  batteryLevel_ = ctx.batteryLevel;

  samplePos_ += kParBlockSamples;
  if (samplePos_ <= passLength - kParBlockSamples) return out;
  samplePos_ = 0;
  out.passEnded = true;

  if (mode_ == ParallelMode::Ecg) {
    // Delay is the length of the handshake's waits that would fill the
    // pass by themselves, as it always was; the pace holds the pass to 10 s
    // while Delay is still short of that.
    const int64_t readUs = clock.nowUs() - passStartUs_ - (pace_.WaitedUs() - waitedAtPassStartUs_);
    delay_ = CalibratedDelay(delay_, readUs / 1000);
    StoreDelay(out);
    out.signalMissing = ParallelSignalMissing(state_.LeadBuffers, state_.settings.EcgType);
    if (!out.signalMissing) {
      WriteRecord(inputs.entries);
      out.recordWritten = true;
    }
    state_.AnalysisEnabled = 0;
    out.ecgDone = true;
  } else if (mode_ == ParallelMode::Mon && tripleChosen_) {
    ++wholePasses_;
    // The recording windows run the detector for the averages and once more
    // for the rate; both see the same buffers, so one run serves.
    monRate_ = DetectBeats(state_.LeadBuffers, 1, state_.AverageRPeaks);
    out.averageFound =
        SlopeAverageSums(state_.LeadBuffers, SlopeBeatsToAverage(state_.AverageRPeaks), showTriple_, sums_);
    out.averaged = true;
    monSeconds_ += 10;
    out.signalMissing = ParallelSignalMissing(state_.LeadBuffers, state_.settings.EcgType);
    lastPassHadSignal_ = !out.signalMissing;
    if (inputs.save && !out.signalMissing) {
      ExerciseEntries entries = inputs.entries;
      entries.heartRate = QString::number(monRate_);
      out.rejectedEntries = WriteRecord(entries);
      out.recordWritten = true;
    }
  }
  return out;
}

void ParallelRecordingSession::StoreDelay(ParallelTickOutcome& out) {
  try {
    IniFile ini{QLatin1String(kSettingsFileName)};
    ini.WriteInteger(QStringLiteral("SETUP"), QStringLiteral("Delay"), delay_);
  } catch (const PlatformError& e) {
    out.settingsError = e.Message();
  }
}

QStringList ParallelRecordingSession::WriteRecord(const ExerciseEntries& entries) {
  return file_.WriteRecord(mode_ == ParallelMode::Mon, entries, now(), LongExerciseLine::Cut);
}

ParallelCloseOutcome ParallelRecordingSession::Close(const ExerciseEntries& entries) {
  ParallelCloseOutcome out;
  if (closed_) return out;
  closed_ = true;
  if (port_) {
    port_->WriteData(0);
    port_.reset();  // released for other programs at once
  }
  if (!file_.Named()) return out;

  // MON without a stored record: the buffers as the last whole pass left
  // them, when it had a signal (with "Save" unticked, say).
  if (file_.RecordsWritten() == 0 && mode_ == ParallelMode::Mon && wholePasses_ > 0 && lastPassHadSignal_) {
    try {
      ExerciseEntries withRate = entries;
      withRate.heartRate = QString::number(monRate_);
      out.rejectedEntries = WriteRecord(withRate);
    } catch (const PlatformError& e) {
      out.errors.append(e.Message());
    }
  }

  out.indexed = file_.Finish(out.errors).indexed;
  return out;
}

}  // namespace vantrel
