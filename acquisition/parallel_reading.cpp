/*
 * Reads the parallel-port recorder one channel at a time and fills the lead buffers one sample at
 * a time. GetParVal writes four step codes to the data register and builds a twelve-bit value from
 * three status-register reads. NieuweData takes each sample of a block through the generation's
 * channel table, then applies the spike rule, draws pixels and reads the battery. When a
 * SamplePace is given, its SetRoundsPerSample is called once per block and BeforeSample once per
 * sample, and every handshake busy-wait runs through HandshakeWait. After a pass,
 * ParallelSignalMissing checks whether the buffers could have come from a recorder.
 */
#include "acquisition/parallel_reading.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/errors.h"

namespace vantrel {

namespace {

constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kDarkGreen = 0x008000;

constexpr std::array<ParallelChannel, 9> kGeneration1 = {{
    {kLeadI, 14, true, -1, kColourRed},
    {kLeadII, 1, true, 0, kColourRed},
    {kLeadV1, 0, false, 1, kColourRed},
    {kLeadV2, 8, false, 2, kColourRed},
    {kLeadV3, 2, false, 3, kColourRed},
    {kLeadV4, 12, false, 4, kColourRed},
    {kLeadV5, 4, false, 5, kColourRed},
    {kLeadV6, 7, false, 6, kColourRed},
    {kLeadAux, 9, false, 7, kColourRed},
}};

constexpr std::array<ParallelChannel, 9> kGeneration2 = {{
    {kLeadI, 4, false, -1, kColourRed},
    {kLeadII, 1, false, 0, kLime},
    {kLeadV1, 5, true, 1, kColourRed},
    {kLeadV2, 9, true, 2, kColourYellow},
    {kLeadV3, 14, true, 3, kDarkGreen},
    {kLeadV4, 2, true, 4, kColourRed},
    {kLeadV5, 6, true, 5, kColourYellow},
    {kLeadV6, 12, true, 6, kDarkGreen},
    {kLeadAux, 10, false, 7, kColourBlack},
}};

// GetParVal returns 4096 - v, and storesValue rows turn it back into v. For v = 1000 GetParVal
// gives 3096, so these rows store 1000 and the others store 3096.
uint16_t Stored(const ParallelChannel& c, int getParVal) {
  return static_cast<uint16_t>(c.storesValue ? 4096 - getParVal : getParVal);
}

}  // namespace

int64_t BusyWait(int64_t rounds) {
  // volatile: every round is a load and a store the optimiser must keep.
  volatile int64_t n = rounds + 1;
  int64_t ran = 0;
  // Runs rounds + 1 iterations when rounds ≥ 0 and none when rounds < 0. For example, 4 gives 5
  // and -1 gives 0.
  while (n > 0) {
    n = n - 1;
    ++ran;
  }
  return ran;
}

MonotonicClock SteadyClock() {
  using namespace std::chrono;
  return {[] { return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count(); },
          [](int64_t us) { std::this_thread::sleep_for(microseconds(us)); }};
}

// Resets the per-sample round count before the sample's handshakes begin.
void SamplePace::BeforeSample(int index) {
  const int64_t now = clock_.nowUs();
  sampleIndex_ = index;
  sampleAskedRounds_ = 0;
  if (index == 0) {
    passStartUs_ = now;
    return;
  }
  // Due times come from the pass start, so a late sample does not push later ones back. Sample 300
  // is due 1,000,000 µs after sample 0.
  const int64_t due = passStartUs_ + int64_t(index) * kPassUs / kParPassSamples;
  if (due <= now) return;
  clock_.waitUs(due - now);
  // Counts the time actually slept, not the time asked for.
  waitedUs_ += clock_.nowUs() - now;
}

int64_t SamplePace::HandshakeWait(int64_t rounds) {
  // Counts rounds the way BusyWait runs them: rounds + 1, or 0 when rounds is negative.
  const int64_t asked = rounds < 0 ? 0 : rounds + 1;
  roundsAsked_ += asked;
  sampleAskedRounds_ += asked;
  // A short wait runs in full without a clock look; BusyWait(asked - 1) runs exactly asked rounds.
  if (asked <= kRoundsBetweenLooks) {
    roundsRun_ += BusyWait(asked - 1);
    return asked;
  }
  // Its share of a sample's time: its part of the rounds the sample asks for.
  const int64_t sampleRounds = std::max(roundsPerSample_, sampleAskedRounds_);
  // With kSampleUs = 3333, a wait asking half of sampleRounds gets 1666 µs.
  const int64_t shareUs = kSampleUs * asked / sampleRounds;
  // Where the pass's schedule stands at the end of this wait.
  const int64_t scheduledUs = sampleIndex_ * kPassUs / kParPassSamples + kSampleUs * sampleAskedRounds_ / sampleRounds;
  // The wait ends at whichever comes first: its share of the time, or the pass running twice as
  // late as its schedule.
  const int64_t end = std::min(clock_.nowUs() + shareUs, passStartUs_ + 2 * scheduledUs);
  int64_t ran = 0;
  while (ran < asked) {
    const int64_t chunk = BusyWait(std::min(asked - ran, kRoundsBetweenLooks) - 1);
    ran += chunk;
    roundsRun_ += chunk;
    // The clock is checked only after a chunk, so every wait of this size runs at least
    // kRoundsBetweenLooks rounds.
    if (ran < asked && clock_.nowUs() >= end) break;
  }
  return ran;
}

int64_t HandshakeRounds(int64_t delayLoops) {
  const auto w = [](int64_t n) { return n < 0 ? 0 : n + 1; };
  // Mirrors GetParVal's four waits. With D = 35000 this is 3501 + 35001 + 2 × 351 = 39204.
  return w(delayLoops / 10) + w(delayLoops) + 2 * w(delayLoops / 100);
}

// These counts must match the GetParVal calls that NieuweData makes per sample.
int ParallelReadsPerSample(int ecgType) {
  if (ecgType == 1) return 10;
  if (ecgType == 2) return 11;
  return 0;
}

int StatusNibble(uint8_t status) {
  int nibble = 0;
  if (status & 0x20) nibble |= 1;
  if (!(status & 0x80)) nibble |= 2;
  if (status & 0x40) nibble |= 4;
  if (status & 0x10) nibble |= 8;
  return nibble;
}

int GetParVal(ParallelPort& port, int channel, int64_t delayLoops, SamplePace* pace) {
  // The low four bits carry the channel number.
  const auto code = [channel](uint8_t step) { return static_cast<uint8_t>(step + channel); };
  const auto wait = [pace](int64_t rounds) { pace ? pace->HandshakeWait(rounds) : BusyWait(rounds); };
  wait(delayLoops / 10);
  port.WriteData(code(kParStepSelect));
  wait(delayLoops);
  const uint8_t s1 = port.ReadStatus();
  port.WriteData(code(kParStepSecond));
  wait(delayLoops / 100);
  const uint8_t s2 = port.ReadStatus();
  port.WriteData(code(kParStepThird));
  wait(delayLoops / 100);
  const uint8_t s3 = port.ReadStatus();
  port.WriteData(code(kParStepDone));
  // Nibbles 1, 2 and 3 give v = 291, and the function returns 3805. The result lies in 1..4096.
  const int v = StatusNibble(s1) * 256 + StatusNibble(s2) * 16 + StatusNibble(s3);
  return 4096 - v;
}

std::span<const ParallelChannel> ParallelChannelTable(int ecgType) {
  if (ecgType == 1) return kGeneration1;
  if (ecgType == 2) return kGeneration2;
  return {};
}

int ParallelSpikeLimit(int ecgType) { return ecgType == 2 ? 300 : 400; }

void ApplyParallelSpikeRule(LeadSamples& x, int index, int limit) {
  // The check compares with the sample two places back but replaces with the previous sample. With
  // limit 400, values 2000 then 2500 two places apart are replaced.
  if (index <= 3) return;
  if (std::abs(int(x[index]) - int(x[index - 2])) > limit) x[index] = x[index - 1];
}

int ParallelRowHeight(int ecgType, int screenHeight) {
  return ecgType == 2 ? screenHeight / 16 : screenHeight / 12;
}

// A GetParVal result of 1900 gives 148 × 55 = 8140.
int32_t ParallelBatteryLevel(int getParValResult) { return (2048 - getParValResult) * 55; }

BatteryLabel ParallelBatteryLabel(int32_t batteryLevel, const QString& decimalSeparator) {
  BatteryLabel label;
  // Uses integer division: 12287 / 2048 = 5, so the label is red.
  label.colour = batteryLevel / 2048 < 6 ? kColourRed : kColourBlack;
  if (batteryLevel > 10240 && batteryLevel < 24576) {
    // level / 2048 - 0.4 = (5 × level - 4096) / 10240, positive here.
    label.text = BatteryVoltText(5 * int64_t(batteryLevel) - 4096, 10240, decimalSeparator);
  } else {
    label.text = QStringLiteral("? VOLT");
  }
  return label;
}

void NieuweData(ParallelReadContext& ctx, int start, int count) {
  // The loop includes start + count, so that index must still lie inside the buffers.
  if (start < 0 || count < 0 || start + count >= kLeadSamples)
    throw RangeError(QStringLiteral("Samples %1 to %2 do not fit the lead buffers").arg(start).arg(start + count));
  // Set before the table check, so an unknown generation still leaves a row height.
  ctx.rowHeight = ParallelRowHeight(1, ctx.screenHeight);
  if (ctx.sink && (start == 0 || ctx.monMode))
    ctx.sink->EraseStrip(start / 4, (start + count) / 4 + 2, ctx.clientHeight);
  const std::span<const ParallelChannel> table = ParallelChannelTable(ctx.ecgType);
  if (table.empty()) return;
  ctx.rowHeight = ParallelRowHeight(ctx.ecgType, ctx.screenHeight);
  const int limit = ParallelSpikeLimit(ctx.ecgType);
  if (ctx.pace) ctx.pace->SetRoundsPerSample(ParallelReadsPerSample(ctx.ecgType) * HandshakeRounds(ctx.delayLoops));

  // Inclusive, so count + 1 samples are read.
  for (int i = start; i <= start + count; ++i) {
    if (ctx.pace) ctx.pace->BeforeSample(i);
    if (ctx.ecgType == 2) {
      GetParVal(ctx.port, kParDiscardedChannel, ctx.delayLoops, ctx.pace);
      GetParVal(ctx.port, kParDiscardedChannel, ctx.delayLoops, ctx.pace);
    }
    for (const ParallelChannel& c : table) {
      LeadSamples& x = ctx.leads[c.lead];
      x[i] = Stored(c, GetParVal(ctx.port, c.channel, ctx.delayLoops, ctx.pace));
      ApplyParallelSpikeRule(x, i, limit);
      // Shifting right by 3 maps the 1..4096 range onto pixel offsets 0..512.
      if (ctx.sink) ctx.sink->PlotPixel(i / 4, (x[i] >> 3) + c.row * ctx.rowHeight, c.colour);
    }
    if (ctx.ecgType == 1) {
      // The battery is read every sample, but the label is shown only at sample kParBatterySample.
      ctx.batteryLevel = ParallelBatteryLevel(GetParVal(ctx.port, kParBatteryChannel, ctx.delayLoops, ctx.pace));
      if (i == kParBatterySample && ctx.sink)
        ctx.sink->ShowBattery(ParallelBatteryLabel(ctx.batteryLevel, ctx.decimalSeparator));
    }
    if (ctx.sink) ctx.sink->FrameDecoded(i);
  }
}

bool ParallelSignalMissing(const LeadBufferSet& leads, int ecgType) {
  const std::span<const ParallelChannel> table = ParallelChannelTable(ecgType);
  if (table.empty()) return true;
  // The eight measured leads (the table's first eight rows); T may be flat.
  const std::span<const ParallelChannel> measured = table.first(8);
  bool allConstant = true;
  for (const ParallelChannel& c : measured) {
    const LeadSamples& x = leads[c.lead];
    // Each row is compared with its own sample 0, and the loop stops at the first difference.
    for (int i = 1; i < kRecordSamples && allConstant; ++i) allConstant = x[i] == x[0];
    if (!allConstant) break;
  }
  if (allConstant) return true;
  // Turns every row back into GetParVal's result, so rows with different storesValue can be
  // compared.
  const auto value = [&](const ParallelChannel& c, int i) {
    const int stored = leads[c.lead][i];
    return c.storesValue ? stored : 4096 - stored;
  };
  for (int i = 0; i < kRecordSamples; ++i) {
    const int first = value(measured[0], i);
    for (const ParallelChannel& c : measured.subspan(1))
      if (value(c, i) != first) return false;
  }
  return true;
}

}  // namespace vantrel
