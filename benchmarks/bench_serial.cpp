// Decoding one 10-second record of recorder frames (ten blocks, as the
// recording window reads them) for each generation. The recorder sends a
// record in 10 s; decoding has to stay far below that.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "acquisition/frame_decoders.h"
#include "platform/serial_port.h"
#include "tests/support/recorder_simulator.h"

namespace vantrel {
namespace {

std::vector<uint8_t> RecordBytes(int generation) {
  RecorderSimulatorOptions o;
  o.generation = generation;
  RecorderStream stream(std::make_shared<SyntheticRecorderSource>(), o);
  return stream.NextFrames(10 * BlockSamples(generation) + 1);
}

// From memory: the decoders' own cost.
void BM_DecodeRecord(benchmark::State& state) {
  const int gen = static_cast<int>(state.range(0));
  const bool pixels = state.range(1) != 0;
  const FrameReaderKind kind = ChooseFrameReader(gen, pixels);
  const std::vector<uint8_t> bytes = RecordBytes(gen);
  auto leads = std::make_unique<LeadBufferSet>();
  FrameSink sink;  // draws nothing
  for (auto _ : state) {
    state.PauseTiming();
    ByteSource port(bytes);
    DecoderState decoder;
    FrameReaderContext ctx(port, *leads, decoder);
    ctx.sink = &sink;
    state.ResumeTiming();
    const int block = BlockSamples(gen);
    for (int b = 0; b < 10; ++b) {
      const ReadResult r = ReadFrames(kind, ctx, b * block, block);
      if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
    }
    benchmark::DoNotOptimize(leads->data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
  state.SetLabel(pixels ? "pixel reader" : "normal reader");
}
BENCHMARK(BM_DecodeRecord)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"gen", "pixels"})
    ->Unit(benchmark::kMicrosecond);

// Through the real port on a pseudo-terminal: reader thread, ring buffer and
// one locked read per byte, against a recorder streaming as fast as it can.
void BM_DecodeRecordThroughPort(benchmark::State& state) {
  const int gen = static_cast<int>(state.range(0));
  RecorderSimulatorOptions o;
  o.generation = gen;
  RecorderSimulator sim(std::make_shared<SyntheticRecorderSource>(), o);
  sim.Start();
  TermiosSerialPort port;
  port.Open({sim.SlaveDevicePath(), 115200, SerialParity::None});
  auto leads = std::make_unique<LeadBufferSet>();
  DecoderState decoder;
  FrameReaderContext ctx(port, *leads, decoder);
  const FrameReaderKind kind = ChooseFrameReader(gen, false);
  const int block = BlockSamples(gen);
  for (auto _ : state) {
    for (int b = 0; b < 10; ++b) {
      const ReadResult r = ReadFrames(kind, ctx, b * block, block);
      if (!r.ok) state.SkipWithError(r.error.toStdString().c_str());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 10 * block * FrameBytes(gen));
}
BENCHMARK(BM_DecodeRecordThroughPort)->Arg(0)->Arg(1)->Arg(2)->ArgName("gen")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
