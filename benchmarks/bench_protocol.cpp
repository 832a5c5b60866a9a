// The protocol window's work: one activation's measurement of a record (rate,
// intervals, axes, the 8 × 12 table) with its hint rules, the values table,
// and storing the 60 hint thresholds from the threshold grid.

#include <benchmark/benchmark.h>

#include "analysis/hint_rules.h"
#include "analysis/protocol_measures.h"
#include "core/app_state.h"
#include "core/ecg_record_format.h"
#include "core/recording_loader.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace {

// Fills app with a 75-per-minute synthetic record, derives leads with the previous-sample fallback
// for lead III, and takes the six reference points from the fourth beat (index 3).
void LoadRecord(vantrel::AppState& app) {
  vantrel::fixtures::SyntheticEcgParams params;
  params.heartRate = 75;
  params.noiseAmplitude = 4;
  const auto ecg = vantrel::fixtures::GenerateSyntheticEcg(params);
  vantrel::ChannelsToLeadBuffers(ecg.channels, app.LeadBuffers);
  vantrel::DeriveLeads(app.LeadBuffers, vantrel::LeadIIIFallback::PreviousSample);
  const auto& b = ecg.beats.at(3);
  app.CurrentRefPoints = {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd};
  // The header gets a copy of the points because FindHints below is given EcgHeader.RefPoints, not
  // CurrentRefPoints.
  for (int i = 0; i < 6; ++i) app.EcgHeader.RefPoints[i] = app.CurrentRefPoints[i];
  app.HintThresholds = vantrel::StandardHintThresholds();
}

void BM_ProtocolMeasureAndHints(benchmark::State& state) {
  vantrel::AppState app;
  LoadRecord(app);
  const vantrel::HintTexts texts{"Q ", "ST- ", "ST+ ", "T- ", "T+ "};
  for (auto _ : state) {
    // Measurement runs inside the timed loop, so each iteration covers it and the hint search;
    // FindHints reads app.LeadMeasurements as this call leaves it.
    const vantrel::ProtocolValues v = vantrel::MeasureProtocol(app);
    const auto hints = vantrel::FindHints(app.LeadMeasurements, app.HintThresholds, app.EcgHeader.RefPoints,
                                          texts, QStringLiteral("."));
    benchmark::DoNotOptimize(v.qtc);
    benchmark::DoNotOptimize(hints.size());
  }
}
BENCHMARK(BM_ProtocolMeasureAndHints)->Unit(benchmark::kMicrosecond);

void BM_ValueTable(benchmark::State& state) {
  vantrel::AppState app;
  LoadRecord(app);
  // Measured once before timing, so each iteration times ValueTableOf alone on an already measured
  // record.
  vantrel::MeasureProtocol(app);
  for (auto _ : state) {
    const vantrel::ValueTable t = vantrel::ValueTableOf(app);
    benchmark::DoNotOptimize(t.fields[0]);
  }
}
BENCHMARK(BM_ValueTable)->Unit(benchmark::kMicrosecond);

void BM_SaveHintThresholds(benchmark::State& state) {
  // The prefix lives for the whole benchmark, so every save in the loop writes under the same
  // temporary location.
  vantrel::testing::TempPrefix prefix;
  vantrel::AppState app;
  const vantrel::HintThresholdTable table = vantrel::StandardHintThresholds();
  for (auto _ : state) vantrel::SaveHintThresholds(app, table);
}
BENCHMARK(BM_SaveHintThresholds)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
