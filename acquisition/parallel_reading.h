#pragma once
// Reading the parallel-port recorder: one twelve-bit channel by the four-step
// handshake on the data and status registers (GetParVal), and a block of
// samples of every channel of the recorder generation into the lead buffers
// with the spike rule, the live pixels and the battery label (NieuweData).
// The busy-waits between the handshake's steps give the recorder its time
// to answer; a monotonic clock paces the samples at 300 a second (SamplePace),
// so a pass takes its 10 seconds before Delay has ever been calibrated, and
// holds the waits of each sample to that sample's own time, so a Delay far
// too long for the computer cannot stretch a pass either.

#include <cstdint>
#include <functional>
#include <span>

#include <QString>

#include "acquisition/frame_decoders.h"
#include "platform/parallel_port.h"
#include "core/app_state.h"

namespace vantrel {

// The high four bits of a byte written during a channel read; the low four
// are the channel number.
inline constexpr uint8_t kParStepSelect = 0x30;
inline constexpr uint8_t kParStepSecond = 0x60;
inline constexpr uint8_t kParStepThird = 0xE0;
inline constexpr uint8_t kParStepDone = 0x20;  // stays on the lines until the next read

// The busy-wait: n + 1 rounds of a countdown the compiler must keep when
// n >= 0, none when n < 0. It spends processor time in proportion to n, which
// is what the calibration measures; never a sleep. Returns the rounds it ran.
int64_t BusyWait(int64_t rounds);

// The four data bits a status byte carries: bit 0 = status bit 5, bit 1 = NOT
// status bit 7 (Busy, inverted by the port), bit 2 = bit 6, bit 3 = bit 4.
int StatusNibble(uint8_t status);

class SamplePace;

// Reads channel `channel` (0..15) and returns 4096 - v, v being the twelve-bit
// value of its three nibbles (so 1..4096). delayLoops is Delay × 500. With a
// pace the waits are its HandshakeWait (held to the sample's time), else
// plain BusyWait.
int GetParVal(ParallelPort& port, int channel, int64_t delayLoops, SamplePace* pace = nullptr);

// One row of a generation's channel table, in reading order.
struct ParallelChannel {
  int lead;            // LeadBuffers index
  int channel;         // recorder channel
  bool storesValue;    // true: v is stored; false: 4096 - v (GetParVal's result)
  int row;             // trace row, in RowHeight units
  uint32_t colour;     // of the live pixels (0x00BBGGRR)
};

// Generation 1 (EcgType 1): I, II, V1..V6, T; then the battery channel.
// Generation 2: two discarded reads of channel 10 per sample, then the nine.
// Any other generation has no table (and reads nothing).
std::span<const ParallelChannel> ParallelChannelTable(int ecgType);
inline constexpr int kParBatteryChannel = 6;    // generation 1
inline constexpr int kParDiscardedChannel = 10;  // generation 2, read twice first

// A sample that differs from the one two places before by more than this
// replaces itself by its predecessor (indices from 4 on): 400 for
// generation 1, 300 for generation 2.
int ParallelSpikeLimit(int ecgType);
void ApplyParallelSpikeRule(LeadSamples& x, int index, int limit);

// Screen height div 12, div 16 for generation 2.
int ParallelRowHeight(int ecgType, int screenHeight);

// Generation 1's battery: (2048 - GetParVal(6)) × 55, volts × 2048. The label
// is red below 6 V (level div 2048 < 6); its text is level / 2048 - 0.4 volts
// with one decimal ("8.2 VOLT") between 10240 and 24576 exclusive, else
// "? VOLT".
int32_t ParallelBatteryLevel(int getParValResult);
BatteryLabel ParallelBatteryLabel(int32_t batteryLevel, const QString& decimalSeparator);
// The sample at which the label is updated (in a block starting at 0).
inline constexpr int kParBatterySample = 100;

// A timer tick reads a block of 300 samples (and one more); a pass is ten
// blocks, 3000 samples in 10 seconds.
inline constexpr int kParBlockSamples = 300;
inline constexpr int kParPassSamples = 3000;

// A clock that never goes back, in microseconds, and a wait of about so many
// microseconds (tests put a simulated time in place of both).
struct MonotonicClock {
  std::function<int64_t()> nowUs;
  std::function<void(int64_t)> waitUs;
};
// std::chrono::steady_clock, and a sleep of the thread.
MonotonicClock SteadyClock();

// Paces the samples of a pass at 300 a second: sample i of a pass is read no
// earlier than i × 10000 / 3000 ms after its sample 0 (the sample that
// starts the pass's clock). It waits out what the handshakes and the drawing
// leave of each sample's time, against the schedule of the whole pass, so a
// late sample is caught up with and never shifts the ones after it. Reads
// slower than the pace are not waited for.
//
// The handshake's busy-waits run through HandshakeWait, which holds each
// wait to its share of a sample's time (kSampleUs): its part of the rounds
// the waits of a whole sample ask for. A Delay that fits the time runs as it
// is; a longer one gives every step of the handshake its share of the time,
// as a calibrated Delay would, and the waits of a pass never take more than
// its 10 seconds. Where the reads and the drawing around the waits are slow
// (a loaded computer), a wait also ends once the pass is twice as late as
// its schedule at that wait's end, so that a pass never takes more than
// twice its time while they alone take less. The rounds asked for and run
// are counted, so that the calibration can tell the Delay the waits
// actually ran at.
class SamplePace {
 public:
  explicit SamplePace(const MonotonicClock& clock) : clock_(clock) {}
  void BeforeSample(int index);
  // The rounds the waits of one sample ask for (HandshakeRounds × the reads
  // of a sample), for the shares of the time; set before each block.
  void SetRoundsPerSample(int64_t rounds) { roundsPerSample_ = rounds; }
  // BusyWait(rounds), ended early (at a look at the clock every
  // kRoundsBetweenLooks rounds) once it has had its share of a sample's
  // time, or once the pass is twice as late as its schedule; a wait runs at
  // least min(rounds + 1, kRoundsBetweenLooks) rounds. Returns the rounds it
  // ran.
  int64_t HandshakeWait(int64_t rounds);

  // Microseconds waited so far, over every pass.
  int64_t WaitedUs() const { return waitedUs_; }
  // Busy-wait rounds the handshakes asked for, and those they ran, so far.
  int64_t RoundsAsked() const { return roundsAsked_; }
  int64_t RoundsRun() const { return roundsRun_; }

  static constexpr int64_t kPassUs = 10'000'000;
  static constexpr int64_t kSampleUs = kPassUs / kParPassSamples;
  // About a microsecond of waiting between two looks at the clock.
  static constexpr int64_t kRoundsBetweenLooks = 1024;

 private:
  const MonotonicClock& clock_;
  int64_t passStartUs_ = 0;
  int64_t sampleIndex_ = 0;        // of the sample being read
  int64_t sampleAskedRounds_ = 0;  // by its waits so far
  int64_t roundsPerSample_ = 0;
  int64_t waitedUs_ = 0;
  int64_t roundsAsked_ = 0;
  int64_t roundsRun_ = 0;
};

// The busy-wait rounds of one channel read with Delay × 500 = delayLoops:
// w(D div 10) + w(D) + 2 × w(D div 100).
int64_t HandshakeRounds(int64_t delayLoops);
// Channel reads per sample: 10 for generation 1 (nine leads and the
// battery), 11 for generation 2 (two discarded and nine), 0 for any other.
int ParallelReadsPerSample(int ecgType);

struct ParallelReadContext {
  ParallelReadContext(ParallelPort& p, LeadBufferSet& l) : port(p), leads(l) {}
  ParallelPort& port;
  LeadBufferSet& leads;
  int64_t delayLoops = 0;
  int ecgType = 1;
  bool monMode = false;      // "&MON" chosen: every block clears its own strip
  int screenHeight = 768;
  int clientHeight = 768;    // the cleared strip's height
  QString decimalSeparator = QStringLiteral(".");
  FrameSink* sink = nullptr;  // EraseStrip, PlotPixel, ShowBattery, FrameDecoded(i) after each sample
  SamplePace* pace = nullptr;  // before each sample, and the handshake's waits; none: as fast as
                               // the busy-waits go, however long they are
  // Out: what the call leaves.
  int rowHeight = 0;
  int32_t batteryLevel = 0;
};

// Reads samples start .. start + count (count + 1 samples) of every channel
// of ctx.ecgType into the lead buffers. Throws RangeError when they do not
// fit the buffers.
void NieuweData(ParallelReadContext& ctx, int start, int count);

// True when the samples 0..2999 of the eight measured leads cannot come from
// a recorder: every one of them is constant (an absent or switched-off
// recorder leaves the status lines as they stand), or all eight carry the
// same channel value at every sample (the lines do not follow the channel
// asked for).
bool ParallelSignalMissing(const LeadBufferSet& leads, int ecgType);

}  // namespace vantrel
