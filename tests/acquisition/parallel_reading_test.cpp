// Reading the parallel-port recorder: the handshake against a scripted port,
// the channel tables of both generations, the spike rule, the battery label
// and the live drawing calls of a block.

#include "acquisition/parallel_reading.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "tests/support/parallel_recorder_simulator.h"

namespace vantrel {
namespace {

// Logs every write; a status read answers from the script, or with the
// nibbles of `value(channel)` (taken at the first step) by the step the last
// write chose.
class ScriptedParallelPort : public ParallelPort {
 public:
  std::function<int(int channel)> value = [](int) { return 0; };
  std::deque<uint8_t> script;
  std::vector<uint8_t> writes;
  std::vector<int> channelsRead;  // the channel of each first step

  void WriteData(uint8_t v) override {
    writes.push_back(v);
    if ((v & 0xF0) != kParStepSelect) return;
    channelsRead.push_back(v & 0x0F);
    latched_ = value(v & 0x0F);
  }
  uint8_t ReadStatus() override {
    if (!script.empty()) {
      const uint8_t s = script.front();
      script.pop_front();
      return s;
    }
    const uint8_t last = writes.empty() ? 0 : writes.back();
    const int v = latched_;
    switch (last & 0xF0) {
      case kParStepSelect: return StatusForNibble(v >> 8, 0x0F);
      case kParStepSecond: return StatusForNibble((v >> 4) & 0x0F, 0x0F);
      case kParStepThird: return StatusForNibble(v & 0x0F, 0x0F);
      default: return 0;
    }
  }
  QString Name() const override { return QStringLiteral("LPT1 (scripted)"); }

 private:
  int latched_ = 0;  // value(channel) at the first step
};

TEST(ParallelHandshake, StatusBitsMakeTheNibbleWithBusyInverted) {
  struct Case {
    uint8_t status;
    int nibble;
  };
  const Case cases[] = {
      {0x80, 0},   // Busy high reads as 0
      {0x00, 2},   // Busy low reads as 1 in bit 1
      {0xA0, 1},   // bit 5
      {0xC0, 4},   // bit 6
      {0x90, 8},   // bit 4
      {0x70, 15},  // bits 4, 5, 6 and Busy low
      {0x8F, 0},   // bits 0..3 carry nothing
      {0x0F, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusNibble(c.status), c.nibble) << int(c.status);
}

TEST(ParallelHandshake, EachChannelReadWritesFourStepsAndReadsThreeNibbles) {
  struct Case {
    int channel;
    std::array<uint8_t, 3> statuses;
    int result;  // 4096 - v
    std::array<uint8_t, 4> writes;
  };
  const Case cases[] = {
      {0, {StatusForNibble(0xA), StatusForNibble(0xB), StatusForNibble(0xC)}, 4096 - 0xABC, {0x30, 0x60, 0xE0, 0x20}},
      {14, {StatusForNibble(0), StatusForNibble(0), StatusForNibble(1)}, 4095, {0x3E, 0x6E, 0xEE, 0x2E}},
      {15, {StatusForNibble(0xF), StatusForNibble(0xF), StatusForNibble(0xF)}, 1, {0x3F, 0x6F, 0xEF, 0x2F}},
      // All nibbles 0: the largest result.
      {6, {StatusForNibble(0, 0x0F), StatusForNibble(0, 0x0F), StatusForNibble(0, 0x0F)}, 4096, {0x36, 0x66, 0xE6, 0x26}},
  };
  for (const Case& c : cases) {
    ScriptedParallelPort port;
    port.script.assign(c.statuses.begin(), c.statuses.end());
    EXPECT_EQ(GetParVal(port, c.channel, 0), c.result) << c.channel;
    EXPECT_EQ(port.writes, std::vector<uint8_t>(c.writes.begin(), c.writes.end())) << c.channel;
    EXPECT_TRUE(port.script.empty()) << c.channel;
  }
}

TEST(ParallelHandshake, TheBusyWaitCountsItsRoundsAndNegativeWaitsNone) {
  // n + 1 rounds for n >= 0: Delay 0 still waits one round between steps.
  const std::pair<int64_t, int64_t> cases[] = {
      {-5, 0}, {-1, 0}, {0, 1}, {1, 2}, {1000, 1001}, {35000, 35001},
  };
  for (const auto& [asked, ran] : cases) EXPECT_EQ(BusyWait(asked), ran) << asked;
}

// A block against a port whose channel c holds 100 + 37 c: which channel
// lands in which lead, stored as v or as 4096 - v, in the generation's order.
TEST(ParallelBlock, ChannelTablesOfBothGenerations) {
  struct Case {
    int ecgType;
    std::vector<int> order;              // channels of one sample, in reading order
    std::array<std::pair<int, bool>, 9> leads;  // (channel, stored as v) for I, II, V1..V6, T
  };
  const Case cases[] = {
      {1,
       {14, 1, 0, 8, 2, 12, 4, 7, 9, 6},
       {{{14, true}, {1, true}, {0, false}, {8, false}, {2, false}, {12, false}, {4, false}, {7, false}, {9, false}}}},
      {2,
       {10, 10, 4, 1, 5, 9, 14, 2, 6, 12, 10},
       {{{4, false}, {1, false}, {5, true}, {9, true}, {14, true}, {2, true}, {6, true}, {12, true}, {10, false}}}},
  };
  constexpr std::array<int, 9> kLeads = {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3,
                                         kLeadV4, kLeadV5, kLeadV6, kLeadAux};
  for (const Case& c : cases) {
    ScriptedParallelPort port;
    port.value = [](int channel) { return 100 + 37 * channel; };
    auto leads = std::make_unique<LeadBufferSet>();
    for (auto& l : *leads) l.fill(7);
    ParallelReadContext ctx(port, *leads);
    ctx.ecgType = c.ecgType;
    NieuweData(ctx, 0, 300);

    ASSERT_EQ(port.channelsRead.size(), 301 * c.order.size()) << c.ecgType;
    const std::vector<int> first(port.channelsRead.begin(), port.channelsRead.begin() + c.order.size());
    EXPECT_EQ(first, c.order) << c.ecgType;
    for (size_t k = 0; k < kLeads.size(); ++k) {
      const int v = 100 + 37 * c.leads[k].first;
      const int stored = c.leads[k].second ? v : 4096 - v;
      for (int i : {0, 150, 300}) EXPECT_EQ((*leads)[kLeads[k]][i], stored) << c.ecgType << " lead " << k;
      EXPECT_EQ((*leads)[kLeads[k]][301], 7) << "past the block";
    }
    // The derived leads are not touched.
    EXPECT_EQ((*leads)[kLeadIII][0], 7);
    EXPECT_EQ((*leads)[kLeadAVF][300], 7);
  }
}

TEST(ParallelBlock, AChannelOfAllZeroNibblesGivesFullScaleOrZero) {
  ScriptedParallelPort port;  // every channel 0
  auto leads = std::make_unique<LeadBufferSet>();
  ParallelReadContext ctx(port, *leads);
  ctx.ecgType = 1;
  NieuweData(ctx, 0, 10);
  EXPECT_EQ((*leads)[kLeadV1][5], 4096);  // stored as 4096 - v
  EXPECT_EQ((*leads)[kLeadI][5], 0);      // stored as v
}

TEST(ParallelBlock, SpikeRuleLimitsOfBothGenerations) {
  struct Case {
    int ecgType;
    int jump;       // x[i] - x[i - 2]
    bool replaced;  // x[i] becomes x[i - 1]
  };
  const Case cases[] = {{1, 400, false}, {1, 401, true}, {1, -401, true}, {1, -400, false},
                        {2, 300, false}, {2, 301, true}, {2, -301, true}, {2, 399, true}};
  for (const Case& c : cases) {
    LeadSamples x{};
    x.fill(2000);
    x[5] = 2010;
    x[6] = static_cast<uint16_t>(2000 + c.jump);
    ApplyParallelSpikeRule(x, 6, ParallelSpikeLimit(c.ecgType));
    EXPECT_EQ(x[6], c.replaced ? 2010 : 2000 + c.jump) << c.ecgType << " " << c.jump;
  }
  // Indices 0..3 are never checked.
  LeadSamples x{};
  x[3] = 4000;
  ApplyParallelSpikeRule(x, 3, 300);
  EXPECT_EQ(x[3], 4000);
  LeadSamples y{};
  y[4] = 4000;
  ApplyParallelSpikeRule(y, 4, 300);
  EXPECT_EQ(y[4], 0);
}

TEST(ParallelBlock, TheSpikeRuleRunsAsTheSamplesComeIn) {
  // Channel 1 (II in both generations) jumps by 500 at every read from the
  // tenth sample on: generation 1 stores v, so the jump of 500 is cut back.
  ScriptedParallelPort port;
  int reads = 0;
  port.value = [&reads](int channel) {
    if (channel != 1) return 2048;
    ++reads;
    return reads >= 10 ? 2548 : 2048;
  };
  auto leads = std::make_unique<LeadBufferSet>();
  ParallelReadContext ctx(port, *leads);
  ctx.ecgType = 1;
  NieuweData(ctx, 0, 20);
  const LeadSamples& ii = (*leads)[kLeadII];
  EXPECT_EQ(ii[8], 2048);
  EXPECT_EQ(ii[9], 2048);   // 500 above sample 7: replaced by sample 8
  EXPECT_EQ(ii[10], 2048);  // 500 above sample 8: replaced by sample 9
  EXPECT_EQ(ii[20], 2048);  // and so on: a step this large never gets in
}

TEST(ParallelBattery, LabelTextsAndColours) {
  struct Case {
    int32_t level;
    const char* text;
    bool red;
  };
  const Case cases[] = {
      {10240, "? VOLT", true},        // the lower limit itself
      {24576, "? VOLT", false},       // the upper limit itself
      {10241, "4.6 VOLT", true},      // 5.0005 - 0.4
      {12287, "5.6 VOLT", true},      // 12287 div 2048 = 5
      {12288, "5.6 VOLT", false},     // 6 V: black
      {17613, "8.2 VOLT", false},     // 8.600 - 0.4
      {21299, "10.0 VOLT", false},    // 9.9999: two significant digits
      {22528, "11.0 VOLT", false},    // 11.0 - 0.4 = 10.6
      {-55, "? VOLT", true},
  };
  for (const Case& c : cases) {
    const BatteryLabel label = ParallelBatteryLabel(c.level, ".");
    EXPECT_EQ(label.text, QString::fromLatin1(c.text)) << c.level;
    EXPECT_EQ(label.colour == kColourRed, c.red) << c.level;
  }
  EXPECT_EQ(ParallelBatteryLabel(17613, ",").text, "8,2 VOLT");
  EXPECT_EQ(ParallelBatteryLevel(4096 - 2200), (2200 - 2048) * 55);
}

// What a block asks the window to draw.
class RecordingSink : public FrameSink {
 public:
  struct Strip {
    int from, to, yTo;
    bool operator==(const Strip&) const = default;
  };
  std::vector<Strip> strips;
  std::vector<std::array<int, 3>> pixels;  // x, y, colour
  std::vector<BatteryLabel> batteries;
  std::vector<int> decoded;
  void EraseStrip(int xFrom, int xTo, int yTo) override { strips.push_back({xFrom, xTo, yTo}); }
  void PlotPixel(int x, int y, uint32_t colour) override { pixels.push_back({x, y, int(colour)}); }
  void ShowBattery(const BatteryLabel& label) override { batteries.push_back(label); }
  void FrameDecoded(int index) override { decoded.push_back(index); }
};

TEST(ParallelBlock, ClearingPixelsAndBatteryOfABlock) {
  auto source = std::make_shared<SyntheticRecorderSource>();
  ParallelRecorderOptions options;
  options.batteryVolts = 8.2;  // shown as 8.2 - 0.4
  SimulatedParallelRecorder sim(source, options);
  auto leads = std::make_unique<LeadBufferSet>();
  RecordingSink sink;
  ParallelReadContext ctx(sim, *leads);
  ctx.ecgType = 1;
  ctx.screenHeight = 768;
  ctx.clientHeight = 700;
  ctx.sink = &sink;

  NieuweData(ctx, 0, 300);
  EXPECT_EQ(sink.strips, (std::vector<RecordingSink::Strip>{{0, 77, 700}}));
  ASSERT_EQ(sink.batteries.size(), 1u);  // at sample 100 only
  EXPECT_EQ(sink.batteries[0].text, "7.8 VOLT");
  EXPECT_EQ(ctx.rowHeight, 64);
  ASSERT_EQ(sink.pixels.size(), 301u * 9);
  // Sample 8, lead I (row -1) and T (row 7), red.
  const std::array<int, 3> leadI = sink.pixels[8 * 9];
  EXPECT_EQ(leadI, (std::array<int, 3>{2, ((*leads)[kLeadI][8] >> 3) - 64, int(kColourRed)}));
  const std::array<int, 3> t = sink.pixels[8 * 9 + 8];
  EXPECT_EQ(t, (std::array<int, 3>{2, ((*leads)[kLeadAux][8] >> 3) + 7 * 64, int(kColourRed)}));
  EXPECT_EQ(sink.decoded.front(), 0);
  EXPECT_EQ(sink.decoded.back(), 300);

  // A later block of an ECG or the preview draws on without clearing; in MON
  // every block clears its own strip.
  sink = RecordingSink();
  NieuweData(ctx, 300, 300);
  EXPECT_TRUE(sink.strips.empty());
  EXPECT_TRUE(sink.batteries.empty());
  ctx.monMode = true;
  NieuweData(ctx, 600, 300);
  EXPECT_EQ(sink.strips, (std::vector<RecordingSink::Strip>{{150, 227, 700}}));

  // Generation 2: rows of screen height div 16, its own colours, no battery.
  ParallelRecorderOptions gen2;
  gen2.generation = 2;
  SimulatedParallelRecorder sim2(source, gen2);
  ParallelReadContext ctx2(sim2, *leads);
  ctx2.ecgType = 2;
  ctx2.sink = &sink;
  sink = RecordingSink();
  NieuweData(ctx2, 0, 300);
  EXPECT_EQ(ctx2.rowHeight, 48);
  EXPECT_TRUE(sink.batteries.empty());
  const std::array<uint32_t, 9> colours = {0x0000FF, 0x00FF00, 0x0000FF, 0x00FFFF, 0x008000,
                                           0x0000FF, 0x00FFFF, 0x008000, 0x000000};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(uint32_t(sink.pixels[k][2]), colours[k]) << k;
}

TEST(ParallelBlock, AnotherGenerationReadsNothingButClears) {
  ScriptedParallelPort port;
  auto leads = std::make_unique<LeadBufferSet>();
  (*leads)[kLeadI].fill(400);
  RecordingSink sink;
  ParallelReadContext ctx(port, *leads);
  ctx.ecgType = 0;
  ctx.sink = &sink;
  NieuweData(ctx, 0, 300);
  EXPECT_TRUE(port.writes.empty());
  EXPECT_EQ(sink.strips.size(), 1u);
  EXPECT_EQ((*leads)[kLeadI][100], 400);
  EXPECT_THROW(NieuweData(ctx, 2800, 300), RangeError);
}

TEST(ParallelBlock, TheSimulatedRecorderDeliversItsSignalSampleBySample) {
  auto source = std::make_shared<SyntheticRecorderSource>();
  for (int gen : {1, 2}) {
    ParallelRecorderOptions options;
    options.generation = gen;
    SimulatedParallelRecorder sim(source, options);
    auto leads = std::make_unique<LeadBufferSet>();
    ParallelReadContext ctx(sim, *leads);
    ctx.ecgType = gen;
    NieuweData(ctx, 0, 300);
    EXPECT_EQ(sim.SamplesSent(), 301) << gen;
    // The synthetic signal has no spikes, so the buffers are the source.
    for (int i : {0, 99, 100, 103, 175, 300}) {
      const RecorderFrame f = source->Frame(i);
      for (int ch = 0; ch < 9; ++ch)
        EXPECT_EQ((*leads)[kRecorderChannels[ch]][i], f.values[ch]) << gen << " " << i << " " << ch;
    }
  }
}

TEST(ParallelSignal, AbsentRecorderConstantOrIndistinctLeadsAreNoSignal) {
  auto source = std::make_shared<SyntheticRecorderSource>();
  auto leads = std::make_unique<LeadBufferSet>();
  for (int gen : {1, 2}) {
    ParallelRecorderOptions options;
    options.generation = gen;
    SimulatedParallelRecorder sim(source, options);
    ParallelReadContext ctx(sim, *leads);
    ctx.ecgType = gen;
    for (int start = 0; start < 3000; start += 300) NieuweData(ctx, start, 300);
    EXPECT_FALSE(ParallelSignalMissing(*leads, gen)) << gen;

    sim.SetAbsent(true);
    for (int start = 0; start < 3000; start += 300) NieuweData(ctx, start, 300);
    EXPECT_TRUE(ParallelSignalMissing(*leads, gen)) << gen;
  }
  // Lines that do not follow the channel: every lead carries the same value,
  // varying from sample to sample.
  ScriptedParallelPort port;
  int reads = 0;
  port.value = [&reads](int) { return 1800 + (reads++ / 10) % 200; };
  ParallelReadContext ctx(port, *leads);
  ctx.ecgType = 1;
  for (int start = 0; start < 3000; start += 300) NieuweData(ctx, start, 300);
  EXPECT_TRUE(ParallelSignalMissing(*leads, 1));
  // One lead that differs once is a signal.
  (*leads)[kLeadV3][1234] = 17;
  EXPECT_FALSE(ParallelSignalMissing(*leads, 1));
  EXPECT_TRUE(ParallelSignalMissing(*leads, 0));  // nothing is read for it
}

}  // namespace
}  // namespace vantrel
