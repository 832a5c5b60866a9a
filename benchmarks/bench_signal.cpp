// Display filter and beat detection on one record: FilterLead runs for every
// lead on every repaint, DetectHeartRate at every record load and protocol.

#include <benchmark/benchmark.h>

#include "core/signal_helpers.h"

namespace vantrel {
namespace {

// A record at 72 per minute: narrow R spikes on a baseline of 2048, with a
// little deterministic noise so the filter's branches are exercised.
void MakeRecord(LeadBufferSet& leads) {
  uint32_t seed = 1;
  for (auto& lead : leads) {
    for (auto& v : lead) {
      seed = seed * 1103515245u + 12345u;
      v = static_cast<uint16_t>(2048 + static_cast<int>((seed >> 16) % 9) - 4);
    }
  }
  const int spike[] = {60, 160, 320, 400, 320, 160, 60};
  for (int r = 100; r <= 2900; r += 250) {
    for (int lead : {kLeadI, kLeadII, kLeadV1, kLeadV2, kLeadV3, kLeadV4, kLeadV5, kLeadV6}) {
      for (int k = 0; k < 7; ++k) leads[lead][r + k - 3] = static_cast<uint16_t>(leads[lead][r + k - 3] - spike[k]);
    }
  }
}

void BM_FilterLead(benchmark::State& st) {
  AppState state;
  MakeRecord(state.LeadBuffers);
  const LeadSamples source = state.LeadBuffers[kLeadII];
  LeadSamples work;
  for (auto _ : st) {
    work = source;
    FilterLead(work, 2, 1);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_FilterLead)->Unit(benchmark::kMicrosecond);

void BM_FilterTwelveLeads(benchmark::State& st) {
  AppState state;
  MakeRecord(state.LeadBuffers);
  LeadBufferSet work;
  for (auto _ : st) {
    work = state.LeadBuffers;
    for (int lead = 0; lead < 12; ++lead) FilterLead(work[lead], lead + 1, 1);
    benchmark::DoNotOptimize(work.data());
  }
}
BENCHMARK(BM_FilterTwelveLeads)->Unit(benchmark::kMicrosecond);

void BM_DetectHeartRate(benchmark::State& st) {
  AppState state;
  MakeRecord(state.LeadBuffers);
  int maxFreq = 300;
  for (auto _ : st) {
    benchmark::DoNotOptimize(DetectHeartRate(state, {}, maxFreq));
  }
}
BENCHMARK(BM_DetectHeartRate)->Unit(benchmark::kMicrosecond);

void BM_FilterLeadAndDetectHeartRate(benchmark::State& st) {
  AppState state;
  MakeRecord(state.LeadBuffers);
  const LeadSamples source = state.LeadBuffers[kLeadII];
  LeadSamples work;
  int maxFreq = 300;
  for (auto _ : st) {
    work = source;
    FilterLead(work, 2, 1);
    benchmark::DoNotOptimize(work.data());
    benchmark::DoNotOptimize(DetectHeartRate(state, {}, maxFreq));
  }
}
BENCHMARK(BM_FilterLeadAndDetectHeartRate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
