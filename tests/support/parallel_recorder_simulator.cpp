/*
 * Implements the simulated recorder's handshake and the scoped hook that hands windows the test's
 * port. Each data write moves a small step machine: the select step latches the channel value for
 * the sample that the completed reads have reached, status reads then show its three nibbles in
 * turn, and the done step after the third counts one completed read. ScopedParallelPort swaps the
 * process-wide port opener for one that wraps the test's shared port, and restores the previous
 * opener when it ends.
 */
#include "tests/support/parallel_recorder_simulator.h"

#include <algorithm>
#include <cmath>

#include "acquisition/parallel_reading.h"
#include "platform/errors.h"
#include "core/fixed_fields.h"
#include "app/main_window_logic.h"
#include "core/settings.h"

namespace vantrel {

RecorderFrame SyntheticEcgRecorderSource::Frame(int64_t n) const {
  RecorderFrame f;
  f.hasAux = true;
  // Samples wrap around the record, so sample kRecordSamples + 1 reads the same values as sample
  // 1.
  const int i = static_cast<int>(n % kRecordSamples);
  for (int ch = 0; ch < 9; ++ch) f.values[ch] = channels_[ch][i];
  return f;
}

uint8_t StatusForNibble(int nibble, uint8_t lowBits) {
  uint8_t s = lowBits & 0x0F;
  if (nibble & 1) s |= 0x20;
  // This is the one inverted line: the bit is set when nibble bit 1 is clear. So nibble 0 with
  // lowBits 0x05 gives 0x85.
  if (!(nibble & 2)) s |= 0x80;
  if (nibble & 4) s |= 0x40;
  if (nibble & 8) s |= 0x10;
  return s;
}

SimulatedParallelRecorder::SimulatedParallelRecorder(std::shared_ptr<const RecorderSampleSource> source,
                                                     ParallelRecorderOptions options, QString name)
    : source_(std::move(source)), options_(options), name_(std::move(name)) {}

int SimulatedParallelRecorder::ChannelValue(int channel, int64_t n) const {
  if (options_.generation == 1 && channel == kParBatteryChannel) {
    // BatteryLevel = (v - 2048) × 55 = volts × 2048.
    return std::clamp(2048 + int(std::lround(options_.batteryVolts * 2048.0 / 55.0)), 0, 4095);
  }
  const RecorderFrame frame = source_->Frame(n);
  const std::span<const ParallelChannel> table = ParallelChannelTable(options_.generation);
  // A row's index in the generation's table is also its index into the frame's values. A row that
  // does not store the value gets 4096 - v, so a stored 0 becomes 4096 and is held to 4095.
  for (size_t row = 0; row < table.size(); ++row) {
    if (table[row].channel != channel) continue;
    const int stored = frame.values[row];
    return std::clamp(table[row].storesValue ? stored : 4096 - stored, 0, 4095);
  }
  return 0;
}

void SimulatedParallelRecorder::WriteData(uint8_t value) {
  ++writes_;
  data_ = value;
  const int channel = value & 0x0F;
  switch (value & 0xF0) {
    case kParStepSelect:
      // The value is taken at the select step from the sample that the completed reads have
      // reached, so every read of one pass delivers the same sample.
      latched_ = ChannelValue(channel, SamplesSent());
      step_ = 1;
      break;
    case kParStepSecond: step_ = 2; break;
    case kParStepThird: step_ = 3; break;
    case kParStepDone:
      // A done write counts only after the third nibble was shown. Any write outside the four
      // steps resets to idle without counting.
      if (step_ == 3) ++completedReads_;
      step_ = 0;
      break;
    default: step_ = 0; break;
  }
}

uint8_t SimulatedParallelRecorder::ReadStatus() {
  if (options_.absent) return options_.absentStatus;
  switch (step_) {
    // For a latched 2383, the three steps show 9, 4 and 15.
    case 1: return StatusForNibble(latched_ >> 8, options_.lowBits);
    case 2: return StatusForNibble((latched_ >> 4) & 0x0F, options_.lowBits);
    case 3: return StatusForNibble(latched_ & 0x0F, options_.lowBits);
    default: return StatusForNibble(0, options_.lowBits);
  }
}

namespace {

// The window owns its port; this one forwards to the test's.
class SharedPort : public ParallelPort {
 public:
  explicit SharedPort(std::shared_ptr<ParallelPort> port) : port_(std::move(port)) {}
  void WriteData(uint8_t value) override { port_->WriteData(value); }
  uint8_t ReadStatus() override { return port_->ReadStatus(); }
  QString Name() const override { return port_->Name(); }

 private:
  std::shared_ptr<ParallelPort> port_;
};

}  // namespace

ScopedParallelPort::ScopedParallelPort(std::shared_ptr<ParallelPort> port) : port_(std::move(port)) {
  // The opener captures this and reads port_ at each call, so Set takes effect for the next window
  // that opens a port.
  previous_ = SetParallelPortOpener([this](int base) -> std::unique_ptr<ParallelPort> {
    // The base is recorded before the check, so Bases() also lists attempts that threw.
    bases_.push_back(base);
    if (!port_) throw InOutError(QStringLiteral("Cannot open the parallel port: the device does not exist"));
    return std::make_unique<SharedPort>(port_);
  });
}

ScopedParallelPort::~ScopedParallelPort() { SetParallelPortOpener(std::move(previous_)); }

void PrepareNewParallelRecording(AppState& state) {
  InitialiseIndexList(state);
  for (int lead : kRecorderChannels) state.LeadBuffers[lead].fill(400);
  // Header lines at indices 0 to 9 are cleared, and index 10 takes the current user.
  for (int line = 0; line < 10; ++line) StrToFixedField(QString(), state.EcgHeader.HeaderLines[line]);
  StrToFixedField(state.settings.CurrentUser, state.EcgHeader.HeaderLines[10]);
}

}  // namespace vantrel
