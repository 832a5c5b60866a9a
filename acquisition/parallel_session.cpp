#include "acquisition/parallel_session.h"

#include <algorithm>

#include "platform/errors.h"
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

int RanDelay(int delay, int64_t roundsAsked, int64_t roundsRun) {
  if (roundsAsked <= 0 || roundsRun >= roundsAsked) return delay;
  // Delay ≤ kMaxDelay and the rounds of a pass stay below 2^46: the product
  // fits 128 bits with room to spare, never 64.
  return int(static_cast<__int128>(delay) * std::max<int64_t>(roundsRun, 0) / roundsAsked);
}

QString DelayNotice(int stored, bool held, bool waitsHeld, int calibrated, int signalSeconds, int64_t passUs) {
  if (!held && !waitsHeld) return {};
  QString text = QStringLiteral("Delay=%1 in %2").arg(stored).arg(QLatin1String(kSettingsFileName));
  if (held) text += QStringLiteral(" is above %1, the largest value the recording window takes; %1 is used").arg(kMaxDelay);
  if (waitsHeld) {
    text += QLatin1String(held ? ", and it" : "") +
            QStringLiteral(" would make the recorder's handshakes take more than twice the 10 seconds of a pass; "
                           "the waits of each sample are held to its 1/300 second");
  }
  // The reads around the waits are not held: what the user waits for a pass.
  text += QStringLiteral(". The %1 s of signal of this pass took %2 s")
              .arg(signalSeconds)
              .arg(QString::number(double(passUs) / 1'000'000, 'f', 1));
  text += calibrated > 0 ? QStringLiteral(". The ECG has set Delay to %1.").arg(calibrated)
                         : QStringLiteral(". The next ECG sets Delay anew from the time its pass takes.");
  return text;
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
  storedDelay_ = ReadIntegerSetting(kKeyDelay);
  delay_ = DelayFromSetting(storedDelay_);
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
  if (samplePos_ == 0) {
    tickPassStartUs_ = clock.nowUs();
    askedAtPassStartRounds_ = pace_.RoundsAsked();
    runAtPassStartRounds_ = pace_.RoundsRun();
  }
  NieuweData(ctx, samplePos_, kParBlockSamples);
  batteryLevel_ = ctx.batteryLevel;

  samplePos_ += kParBlockSamples;
  if (samplePos_ <= passLength - kParBlockSamples) return out;
  samplePos_ = 0;
  out.passEnded = true;
  const int64_t passUs = clock.nowUs() - tickPassStartUs_;
  const int64_t roundsAsked = pace_.RoundsAsked() - askedAtPassStartRounds_;
  const int64_t roundsRun = pace_.RoundsRun() - runAtPassStartRounds_;
  // Waits asked for more than twice as long as the pass let them run.
  const bool waitsHeld = roundsAsked / 2 > roundsRun;
  const bool held = storedDelay_ > kMaxDelay;
  int calibrated = 0;

  if (mode_ == ParallelMode::Ecg) {
    // Delay is the length of the handshake's waits that would fill the
    // pass by themselves, as it always was; the pace holds the pass to 10 s
    // while Delay is still short of that, and holds the waits to the
    // samples' time where Delay asks for more: the Delay they ran at is
    // the one the pass measured.
    const int64_t readUs = clock.nowUs() - passStartUs_ - (pace_.WaitedUs() - waitedAtPassStartUs_);
    delay_ = CalibratedDelay(RanDelay(delay_, roundsAsked, roundsRun), readUs / 1000);
    StoreDelay(out);
    if (out.settingsError.isEmpty()) calibrated = delay_;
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
  // Said at the end of a pass, never inside one: the box would stretch it.
  if (!delayNoticeGiven_ && (held || waitsHeld)) {
    out.delayNotice = DelayNotice(storedDelay_, held, waitsHeld, calibrated, passLength * 10 / kParPassSamples, passUs);
    delayNoticeGiven_ = true;
  }
  return out;
}

void ParallelRecordingSession::StoreDelay(ParallelTickOutcome& out) {
  try {
    WriteSetting(kKeyDelay, delay_);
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
