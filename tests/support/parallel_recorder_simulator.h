#pragma once
// A parallel-port recorder behind the ParallelPort interface: it answers the
// four-step handshake of each channel read with the nibbles of a known
// signal, for generation 1 (with the battery channel) or 2, and can be told
// that no recorder is there (the status lines stay as they stand).
//
// What the simulator assumes of the recorder: the write of the first step
// (channel + $30) latches the channel's value; the status lines then carry
// its high nibble, after the second step (+ $60) the middle one and after the
// third (+ $E0) the low one; the last step (+ $20) ends the read. A sample is
// one pass over the generation's reads (10 for generation 1, 11 for
// generation 2): the n-th completed read belongs to sample n div reads.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "platform/parallel_port.h"
#include "core/app_state.h"
#include "tests/support/recorder_simulator.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel {

// The nine channels of a synthetic ECG (GenerateSyntheticEcg), sample n taken
// from sample n mod 3000.
class SyntheticEcgRecorderSource : public RecorderSampleSource {
 public:
  explicit SyntheticEcgRecorderSource(const fixtures::SyntheticEcg& ecg) : channels_(ecg.channels) {}
  RecorderFrame Frame(int64_t n) const override;

 private:
  RecordChannels channels_;
};

struct ParallelRecorderOptions {
  int generation = 1;           // 1 or 2
  double batteryVolts = 9.0;    // generation 1, channel 6
  bool absent = false;          // no recorder: every status read gives absentStatus
  uint8_t absentStatus = 0x7F;  // open lines read high; Busy reads inverted
  uint8_t lowBits = 0x05;       // status bits 0..3, which carry no data
};

// The status byte that carries `nibble` (the reader's StatusNibble inverted).
uint8_t StatusForNibble(int nibble, uint8_t lowBits = 0);

class SimulatedParallelRecorder : public ParallelPort {
 public:
  SimulatedParallelRecorder(std::shared_ptr<const RecorderSampleSource> source, ParallelRecorderOptions options = {},
                            QString name = QStringLiteral("LPT1 (simulated)"));

  void WriteData(uint8_t value) override;
  uint8_t ReadStatus() override;
  QString Name() const override { return name_; }

  // The twelve-bit value the handshake delivers for `channel` at sample n:
  // the source's stored value as the reader's table stores it (v, or 4096 - v;
  // held to 0..4095), the battery channel from batteryVolts, 0 for a channel
  // the generation does not use.
  int ChannelValue(int channel, int64_t n) const;
  // The next read starts sample 0.
  void Restart() { completedReads_ = 0; }
  // The recorder is unplugged (true) or back (false) from the next read on.
  void SetAbsent(bool absent) { options_.absent = absent; }

  int64_t CompletedReads() const { return completedReads_; }
  int64_t SamplesSent() const { return completedReads_ / ReadsPerSample(); }
  int ReadsPerSample() const { return options_.generation == 2 ? 11 : 10; }
  uint8_t LastData() const { return data_; }
  int64_t Writes() const { return writes_; }

 private:
  std::shared_ptr<const RecorderSampleSource> source_;
  ParallelRecorderOptions options_;
  QString name_;
  uint8_t data_ = 0;
  int latched_ = 0;
  int step_ = 0;  // 0 idle, 1..3 the nibble on the lines
  int64_t completedReads_ = 0;
  int64_t writes_ = 0;
};

// Puts a port of the test's in place of the real one for every window that
// opens one while it lives, and records the base addresses asked for. The
// port itself stays the test's (shared), so it can be inspected after the
// window closed it. With no port the opener throws InOutError, as a missing
// device does.
class ScopedParallelPort {
 public:
  explicit ScopedParallelPort(std::shared_ptr<ParallelPort> port);
  ~ScopedParallelPort();
  ScopedParallelPort(const ScopedParallelPort&) = delete;
  ScopedParallelPort& operator=(const ScopedParallelPort&) = delete;

  void Set(std::shared_ptr<ParallelPort> port) { port_ = std::move(port); }
  const std::vector<int>& Bases() const { return bases_; }

 private:
  std::shared_ptr<ParallelPort> port_;
  std::vector<int> bases_;
  ParallelPortOpener previous_;
};

// What the program has done by the time its new-recording command opens the
// parallel-port window, for a tool that opens the window by itself on
// settings already loaded: the recording index of the work directory read
// (InitialiseIndexList), so that the index saved with the new recording
// keeps every line it had; the lead buffers at 400; header lines 1 to 10
// blank and line 11 the user.
void PrepareNewParallelRecording(AppState& state);

}  // namespace vantrel
