// Reference-point detection on one record: it runs when the editor opens on
// a record without points and at every viewer page of such a record. Timed on
// its own (slope sum, filter, passes) and with the 28-byte write into the
// recording that follows it.

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "analysis/reference_points.h"
#include "core/recording_loader.h"
#include "core/signal_helpers.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"

namespace vantrel {
namespace {

// A synthetic record at `rate`, with a little noise, filtered as the
// reference command hands it to the editor.
LeadBufferSet FilteredRecord(int rate) {
  fixtures::SyntheticEcgParams params;
  params.heartRate = rate;
  params.noiseAmplitude = 3;
  LeadBufferSet leads{};
  ChannelsToLeadBuffers(fixtures::GenerateSyntheticEcg(params).channels, leads);
  DeriveLeads(leads, LeadIIIFallback::PreviousSample);
  constexpr std::array<int, 12> kCodes = {1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 5, 6};
  for (int lead = 0; lead < 12; ++lead) FilterLead(leads[lead], kCodes[lead], 1);
  return leads;
}

void BM_FindReferencePoints(benchmark::State& st) {
  const LeadBufferSet leads = FilteredRecord(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    const ReferenceDetection found = FindReferencePoints(leads, 1);
    benchmark::DoNotOptimize(found.points.data());
  }
}
BENCHMARK(BM_FindReferencePoints)->Arg(60)->Arg(90)->Unit(benchmark::kMicrosecond);

// The slope sum alone (the eight-lead pass and its filter over 3001 samples).
void BM_ReferenceSlopeSum(benchmark::State& st) {
  const LeadBufferSet leads = FilteredRecord(60);
  for (auto _ : st) {
    const LeadSamples slope = ReferenceSlopeSum(leads, 1);
    benchmark::DoNotOptimize(slope.data());
  }
}
BENCHMARK(BM_ReferenceSlopeSum)->Unit(benchmark::kMicrosecond);

// What the editor and the viewer run: detection and the write into record 1
// of a three-record file.
void BM_DetectReferencePoints(benchmark::State& st) {
  QTemporaryDir dir;
  std::vector<EcgRecordData> records;
  fixtures::SyntheticEcgParams params;
  for (int r = 0; r < 3; ++r) records.push_back(fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params)));
  fixtures::WriteRecordingFile(dir.path() + "/three.ecg", records);
  AppState state;
  state.currentDir.Set(dir.path());
  state.CurrentEcgFile = "three.ecg";
  state.RecordIndex = 1;
  state.LeadBuffers = FilteredRecord(60);
  for (auto _ : st) {
    DetectReferencePoints(state);
    benchmark::DoNotOptimize(state.EcgHeader.RefPoints.data());
  }
}
BENCHMARK(BM_DetectReferencePoints)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
