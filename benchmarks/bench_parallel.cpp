// Reading one block of 301 samples (NieuweData(Start, 300)) from the
// simulated parallel-port recorder with Delay 0, so every busy-wait is one
// round: what the handshake itself costs (10 or 11 channel reads a sample,
// each four writes and three status reads). A calibrated pass spends about
// one second per block; this is the floor under it. Also the busy-wait's
// cost per round, which Delay multiplies.

#include <memory>

#include <benchmark/benchmark.h>

#include "acquisition/parallel_reading.h"
#include "tests/support/parallel_recorder_simulator.h"

namespace vantrel {
namespace {

void BM_ParallelBlock(benchmark::State& state) {
  const int gen = static_cast<int>(state.range(0));
  ParallelRecorderOptions options;
  options.generation = gen;
  SimulatedParallelRecorder sim(std::make_shared<SyntheticRecorderSource>(), options);
  auto leads = std::make_unique<LeadBufferSet>();
  FrameSink sink;  // draws nothing
  ParallelReadContext ctx(sim, *leads);
  ctx.ecgType = gen;
  ctx.delayLoops = 0;
  ctx.sink = &sink;
  for (auto _ : state) {
    NieuweData(ctx, 0, 300);
    benchmark::DoNotOptimize((*leads)[kLeadI][300]);
  }
  state.SetItemsProcessed(state.iterations() * 301);
}
BENCHMARK(BM_ParallelBlock)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_BusyWaitRounds(benchmark::State& state) {
  const int64_t rounds = state.range(0);
  for (auto _ : state) BusyWait(rounds);
  state.SetItemsProcessed(state.iterations() * (rounds + 1));
}
BENCHMARK(BM_BusyWaitRounds)->Arg(35000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
