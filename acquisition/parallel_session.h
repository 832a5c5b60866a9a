#pragma once
// The parallel-port recording window's work without the window: the port and
// the timing setting Delay, the choice of ECG or exercise monitoring (MON),
// one block of 300 samples per timer tick, the end of a pass (Delay
// recalibrated and the record stored after an ECG; averages, heart rate and a
// record after each MON pass), and the close: the file completed and indexed.
//
// A recorder that gives no signal (absent, unplugged, switched off) is
// reported at the end of the pass and nothing of that pass is stored; a window
// closed before any whole pass leaves no file and no index line.

#include <cstdint>
#include <functional>
#include <memory>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "acquisition/frame_decoders.h"
#include "acquisition/parallel_reading.h"
#include "acquisition/recording_session.h"
#include "acquisition/slope_averages.h"
#include "platform/parallel_port.h"
#include "core/app_state.h"
#include "core/settings_keys.h"

namespace vantrel {

inline constexpr int kDefaultDelay = kKeyDelay.number;
// Delay is held to 1..kMaxDelay when it is calibrated, so Delay × 10000 and
// the busy-wait lengths stay far inside 64 bits.
inline constexpr int kMaxDelay = 1'000'000;

// Delay after an ECG pass whose reads took spanMs milliseconds (the time the
// pace waited left out): (Delay × 10000) div span,
// Delay counted as 1 when below 1, the span as 1 when below 1; the result held
// to 1..kMaxDelay. (70, 12500) gives 56.
int CalibratedDelay(int delay, int64_t spanMs);
// The stored setting as the window uses it: a negative value becomes 1 (0
// stays 0), one above kMaxDelay becomes kMaxDelay.
int DelayFromSetting(int stored);
// The Delay at which the handshakes' waits actually ran when the pace held
// them to the samples' time: Delay × roundsRun / roundsAsked (waits are in
// proportion to Delay); Delay itself when nothing was held.
int RanDelay(int delay, int64_t roundsAsked, int64_t roundsRun);
// What the window says, once, when the stored Delay (`stored`) is not what
// the waits run at: `held` when it was above kMaxDelay; `waitsHeld` when its
// waits would take more than twice the time of a pass and the pace held each
// sample's waits to its time; `calibrated`, the Delay an ECG has just stored
// in its place (0: none yet). It says how long the pass that has just ended
// took (passUs) for its signalSeconds of signal: held waits keep each sample
// to its time, yet the reads around them come on top. Empty when neither
// applies.
QString DelayNotice(int stored, bool held, bool waitsHeld, int calibrated, int signalSeconds, int64_t passUs);

enum class ParallelMode { None, Ecg, Mon };

struct ParallelTickInputs {
  bool save = true;         // the "Save" box (MON)
  ExerciseEntries entries;  // the bottom panel (MON)
};

struct ParallelTickOutcome {
  bool passEnded = false;
  bool ecgDone = false;          // the ECG is over: close the window
  bool averaged = false;         // MON: Sums(), MonRate() and MonSeconds() are new
  bool averageFound = false;     //   and the sums hold beats
  bool recordWritten = false;
  bool signalMissing = false;    // the pass gave no signal; nothing of it was stored
  QString delayNotice;           // the stored Delay was brought back (DelayNotice); once a window
  QStringList rejectedEntries;   // exercise entries left out of the record
  QString settingsError;         // the new Delay could not be written
};

struct ParallelCloseOutcome {
  bool indexed = false;
  QStringList rejectedEntries;  // exercise entries left out of the record stored now
  QStringList errors;
};

class ParallelRecordingSession {
 public:
  ParallelRecordingSession(AppState& state, std::unique_ptr<ParallelPort> port);
  ~ParallelRecordingSession();
  ParallelRecordingSession(const ParallelRecordingSession&) = delete;
  ParallelRecordingSession& operator=(const ParallelRecordingSession&) = delete;

  // Clock of the file names and header line 10 (tests fix it).
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // Paces the samples and measures the ECG pass (tests put a simulated time
  // in place).
  MonotonicClock clock = SteadyClock();
  FrameSink* sink = nullptr;
  int screenHeight = 768;
  int clientHeight = 768;
  QString decimalSeparator = QStringLiteral(".");

  // The window's activation: DialogCancelled := 1, the first block next,
  // Delay read from the settings file (default 70). A stored value held to
  // kMaxDelay is said at the end of the first pass (delayNotice).
  void Activate();
  // "&ECG" or "&MON": names the recording file after the date and time (a
  // free name in WorkDir; the file is created with its first record). ECG
  // also clears DialogCancelled and MonModeActive and starts the pass clock.
  // Throws InOutError when the work directory cannot be used; the mode then
  // stays unchosen.
  void ChooseMode(ParallelMode mode);
  // A lead triple (item 0..7 of "Show"): MonModeActive := 1.
  void ChooseTriple(int item);

  // One timer tick: reads the next block and does what the end of a pass asks.
  // A record that cannot be stored throws InOutError. The waits of each
  // sample are held to its time (SamplePace), so a tick never takes more than
  // about a second, whatever Delay says; after an ECG whose waits were held,
  // Delay is calibrated from the Delay they ran at (RanDelay).
  ParallelTickOutcome Tick(const ParallelTickInputs& inputs);

  // The close (at most once): 0 on the data lines, the port released; in MON
  // without a stored record the buffers of the last whole pass are stored;
  // the file completed and indexed when it holds a record.
  ParallelCloseOutcome Close(const ExerciseEntries& entries);
  bool Closed() const { return closed_; }

  ParallelMode Mode() const { return mode_; }
  bool TripleChosen() const { return tripleChosen_; }
  int ShowTriple() const { return showTriple_; }
  int SamplePos() const { return samplePos_; }
  int Delay() const { return delay_; }
  int64_t DelayLoops() const { return delayLoops_; }
  int MonSeconds() const { return monSeconds_; }
  int MonRate() const { return monRate_; }
  int RecordsWritten() const { return file_.RecordsWritten(); }
  int32_t BatteryLevel() const { return batteryLevel_; }
  const SlopeAverageSet& Sums() const { return sums_; }
  QString PortName() const { return portName_; }
  const QString& HostFilePath() const { return file_.HostPath(); }

 private:
  // Bewaren: one record from the buffers; returns the exercise entries left out.
  QStringList WriteRecord(const ExerciseEntries& entries);
  void StoreDelay(ParallelTickOutcome& out);

  AppState& state_;
  std::unique_ptr<ParallelPort> port_;
  QString portName_;
  ParallelMode mode_ = ParallelMode::None;
  bool tripleChosen_ = false;
  int showTriple_ = 0;
  int samplePos_ = 0;
  int delay_ = kDefaultDelay;
  int64_t delayLoops_ = int64_t(kDefaultDelay) * 500;
  SamplePace pace_{clock};
  int64_t passStartUs_ = 0;        // the ECG was chosen
  int64_t waitedAtPassStartUs_ = 0;
  int64_t tickPassStartUs_ = 0;         // the clock when the current pass began
  int64_t askedAtPassStartRounds_ = 0;  // the pace's counts when the current pass began
  int64_t runAtPassStartRounds_ = 0;
  int storedDelay_ = kDefaultDelay;    // as the settings file holds it
  bool delayNoticeGiven_ = false;
  int monSeconds_ = 0;
  int monRate_ = 72;
  int32_t batteryLevel_ = 0;
  SlopeAverageSet sums_{};
  int wholePasses_ = 0;           // MON passes of 3000 samples since the choice
  bool lastPassHadSignal_ = false;
  bool closed_ = false;
  WindowRecordingFile file_{state_};  // named: EcgFileOpen
};

}  // namespace vantrel
