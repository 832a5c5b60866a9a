// The decoders reading a simulated recorder through the real port on a
// pseudo-terminal, block by block as the recording window does.

#include <memory>

#include <gtest/gtest.h>

#include "acquisition/frame_decoders.h"
#include "platform/serial_port.h"
#include "tests/support/recorder_simulator.h"
#include "tests/support/test_data.h"
#include "tests/support/hang_guard.h"

namespace vantrel {
namespace {

struct Session {
  Session(std::shared_ptr<const RecorderSampleSource> source, RecorderSimulatorOptions options,
          FrameReaderKind reader)
      : sim(std::move(source), options), kind(reader) {
    sim.Start();
    port.Open({sim.SlaveDevicePath(), 115200, SerialParity::None});
    leads = std::make_unique<LeadBufferSet>();
    ctx = std::make_unique<FrameReaderContext>(recorder, *leads, state);
  }

  // What the window does right after opening: 27 bytes away.
  void DiscardStart() {
    for (int i = 0; i < 27; ++i) {
      uint8_t b = 0;
      ASSERT_TRUE(recorder.ReadByte(b, 0)) << recorder.ErrorText().toStdString();
    }
  }

  // `blocks` ticks: "A", then one block; stops at the first failure.
  ReadResult Ticks(int blocks, int blockSize) {
    ReadResult r;
    for (int b = 0; b < blocks; ++b) {
      recorder.WriteString("A");
      r = ReadFrames(kind, *ctx, b * blockSize, blockSize);
      if (!r.ok) return r;
    }
    return r;
  }

  // The frames sent whole from stream offset `from` on must be at indices
  // 0..last, sample for sample.
  void ExpectDecoded(int last, int64_t from) {
    const std::vector<SentFrame> sent = sim.IntactFrames();
    size_t k = 0;
    while (k < sent.size() && sent[k].byteOffset < from) ++k;
    ASSERT_GE(sent.size(), k + last + 1);
    const int gen = ReaderGeneration(kind);
    for (int i = 0; i <= last; ++i, ++k) {
      const RecorderFrame& f = sent[k].frame;
      for (int ch = 0; ch < (gen >= 2 ? 8 : 9); ++ch)
        ASSERT_EQ((*leads)[kRecorderChannels[ch]][i], f.values[ch])
            << "index " << i << " channel " << ch << " frame " << sent[k].sequence;
    }
  }

  RecorderSimulator sim;
  FrameReaderKind kind;
  TermiosSerialPort port;
  // What the readers read: a read times out when the recorder is silent.
  SimulatedRecorderPort recorder{port, sim};
  DecoderState state;
  std::unique_ptr<LeadBufferSet> leads;
  std::unique_ptr<FrameReaderContext> ctx;
};

const FrameReaderKind kAllReaders[] = {
    FrameReaderKind::OudeData,   FrameReaderKind::PixOudeData, FrameReaderKind::NieuweData,
    FrameReaderKind::PixNieuweData, FrameReaderKind::PicData, FrameReaderKind::PicxNieuweData};

TEST(RecorderEndToEnd, EveryReaderDecodesAFullRecordThroughJunkAndLostSync) {
  for (FrameReaderKind kind : kAllReaders) {
    const int gen = ReaderGeneration(kind);
    SCOPED_TRACE(static_cast<int>(kind));
    RecorderSimulatorOptions o;
    o.generation = gen;
    o.faults = {{RecorderFault::Junk, 40, 25},         {RecorderFault::CutFrame, 120},
                {RecorderFault::BadFrameStart, 400},  {RecorderFault::Junk, 1000, 300},
                {RecorderFault::CutFrame, 1500, 1},   {RecorderFault::BadFrameStart, 2600}};
    Session s(std::make_shared<SyntheticRecorderSource>(), o, kind);
    s.DiscardStart();
    const int block = BlockSamples(gen);
    const ReadResult r = s.Ticks(10, block);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const int last = ReaderFillsPastBlock(kind) ? 10 * block : 10 * block - 1;
    EXPECT_EQ(r.lastIndex, last);
    s.ExpectDecoded(last, 27);
    EXPECT_TRUE(testing::WaitFor([&] { return s.sim.Commands().size() >= 10; }, "the host's commands"));
    EXPECT_EQ(s.sim.Commands(), std::string(10, 'A'));
  }
}

TEST(RecorderEndToEnd, ARealRecordingComesThroughUnchanged) {
  const QString path = testing::TestDataFile(QStringLiteral("ptb-s0010.ecg"));
  ASSERT_FALSE(path.isEmpty());
  auto source = std::make_shared<RecordingRecorderSource>(path);
  for (int gen : {0, 1, 2}) {
    SCOPED_TRACE(gen);
    RecorderSimulatorOptions o;
    o.generation = gen;
    o.faults = {{RecorderFault::Junk, 500, 40}, {RecorderFault::CutFrame, 900}};
    Session s(source, o, ChooseFrameReader(gen, false));
    const int block = BlockSamples(gen);
    const ReadResult r = s.Ticks(10, block);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    s.ExpectDecoded(r.lastIndex, 0);
  }
}

TEST(RecorderEndToEnd, Generation2AsksForResendsAndGoesOn) {
  RecorderSimulatorOptions o;
  o.generation = 2;
  o.faults = {{RecorderFault::Silence, 150, 0, 'B'}};
  Session s(std::make_shared<SyntheticRecorderSource>(), o, FrameReaderKind::PicData);
  const ReadResult r = s.Ticks(2, 300);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  s.ExpectDecoded(599, 0);
  EXPECT_TRUE(testing::WaitFor([&] { return s.sim.Commands().size() >= 3; }, "the host's commands"));
  EXPECT_EQ(s.sim.Commands(), "ABA");
}

TEST(RecorderEndToEnd, ASilentRecorderEndsTheBlockWithTimeoutAndTheNextTickGoesOn) {
  for (FrameReaderKind kind : {FrameReaderKind::OudeData, FrameReaderKind::PixNieuweData,
                               FrameReaderKind::PicData, FrameReaderKind::PicxNieuweData}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const int gen = ReaderGeneration(kind);
    RecorderSimulatorOptions o;
    o.generation = gen;
    // Silent at frame 100 until the next "A".
    o.faults = {{RecorderFault::Silence, 100, 0, 'A'}};
    Session s(std::make_shared<SyntheticRecorderSource>(), o, kind);
    const int block = BlockSamples(gen);
    // The recorder has gone quiet after frame 99 before this block is read.
    ASSERT_TRUE(testing::WaitFor([&] { return s.sim.Quiet(); }, "the recorder to go quiet"));
    const ReadResult first = ReadFrames(kind, *s.ctx, 0, block);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.error, "Timeout");
    EXPECT_EQ(first.lastIndex, 99);
    s.ExpectDecoded(99, 0);
    // The next tick's "A" wakes it; the block is read again from there.
    s.recorder.WriteString("A");
    const ReadResult again = ReadFrames(kind, *s.ctx, 0, block);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    const std::vector<SentFrame> sent = s.sim.IntactFrames();
    EXPECT_EQ((*s.leads)[kLeadV1][0], sent[100].frame.values[2]);
    EXPECT_EQ((*s.leads)[kLeadV1][block - 1], sent[100 + block - 1].frame.values[2]);
  }
}

TEST(RecorderEndToEnd, AnUnpluggedRecorderEndsTheBlockWithTheDeviceError) {
  RecorderSimulatorOptions o;
  o.generation = 1;
  o.faults = {{RecorderFault::Silence, 50, 0, 0}};
  Session s(std::make_shared<SyntheticRecorderSource>(), o, FrameReaderKind::NieuweData);
  ASSERT_TRUE(testing::WaitFor([&] { return s.port.Available() >= 50u * kFrameBytesGen1; }, "the first 50 frames"));
  s.sim.Stop();
  // Read from the port itself, which waits for a byte until the test hung: a
  // read that waited for the time-out instead of failing with the device
  // would end with the time-out text.
  FrameReaderContext ctx(s.port, *s.leads, s.state);
  const ReadResult r = ReadFrames(FrameReaderKind::NieuweData, ctx, 0, 300);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.lastIndex, 49);
  EXPECT_TRUE(r.error.startsWith(s.sim.SlaveDevicePath())) << r.error.toStdString();
}

}  // namespace
}  // namespace vantrel
