// The comparator: one run over a library of 1,000 recordings (55 MB read
// from the page cache, each record normalised and scored on twelve leads and
// four waves, then ranked), the twelve result files, and one library
// record's scoring alone. The bound of a run is reading its files; the target
// is under one second.

#include <benchmark/benchmark.h>

#include "analysis/comparator.h"
#include "platform/files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

RefPointArray PointsOf(const fixtures::SyntheticEcg& ecg) {
  const auto& b = ecg.beats.at(1);
  return {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd, 0};
}

// A library of `count` recordings of different rates, amplitudes and noise in
// C:\ECGBIB, and the current record loaded and normalised.
struct Library {
  explicit Library(int count) {
    dir = prefix.Drive('c') + "/ECGBIB";
    work = prefix.Drive('c') + "/Vantrel32";
    MakeFolders(dir);
    MakeFolders(work);
    for (int i = 0; i < count; ++i) {
      fixtures::SyntheticEcgParams params;
      params.heartRate = 50 + i % 40;
      params.noiseAmplitude = i % 7;
      params.noiseSeed = uint32_t(i + 1);
      params.leadFactors.fill(0.6 + 0.01 * (i % 80));
      const auto ecg = fixtures::GenerateSyntheticEcg(params);
      fixtures::RecordText text;
      text.lines = {QString("Conclusion %1").arg(i), "Sinus rhythm"};
      fixtures::WriteRecordingFile(dir + QString("/lib%1.ecg").arg(i, 4, 10, QChar('0')),
                                   {fixtures::MakeRecord(ecg, text, PointsOf(ecg))});
    }
    fixtures::SyntheticEcgParams params;
    params.heartRate = 70;
    const auto ecg = fixtures::GenerateSyntheticEcg(params);
    fixtures::WriteRecordingFile(prefix.Path() + "/current.ecg", {fixtures::MakeRecord(ecg, {}, PointsOf(ecg))});
    LoadLibraryRecording(prefix.Path() + "/current.ecg", 3, state.LeadBuffers, header);
    for (int lead = 0; lead < kComparedLeadCount; ++lead) NormaliseLeadBaseline(state.LeadBuffers[lead], 1);
    const auto points = PointsOf(ecg);
    std::copy_n(points.begin(), 6, state.CurrentRefPoints.begin());
    state.HeartRate = 70;
  }
  testing::TempPrefix prefix;
  QString dir;
  QString work;
  AppState state;
  CompareHeaderData header;
};

void BM_ComparatorRun(benchmark::State& st) {
  Library library(int(st.range(0)));
  ComparatorOptions options;
  options.freqCheck = 0;  // every recording is scored
  for (auto _ : st) {
    const ComparatorRun run = RunComparator(library.state, library.dir, options, library.header);
    benchmark::DoNotOptimize(run.picks.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_ComparatorRun)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ComparatorRunAndResultFiles(benchmark::State& st) {
  Library library(int(st.range(0)));
  ComparatorOptions options;
  options.freqCheck = 0;
  for (auto _ : st) {
    const ComparatorRun run = RunComparator(library.state, library.dir, options, library.header);
    WriteCompareResultFiles(library.state, library.dir, library.work, run, 3, library.header);
  }
}
BENCHMARK(BM_ComparatorRunAndResultFiles)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ScoreOneRecording(benchmark::State& st) {
  Library library(1);
  LoadLibraryRecording(library.dir + "/lib0000.ecg", 3, library.state.CompareLeadBuffers, library.header);
  for (int lead = 0; lead < kComparedLeadCount; ++lead) {
    NormaliseLeadBaseline(library.state.CompareLeadBuffers[lead], 1);
  }
  for (auto _ : st) {
    benchmark::DoNotOptimize(ScoreRecording(library.state.LeadBuffers, library.state.CurrentRefPoints,
                                            library.state.CompareLeadBuffers, library.header.RefPoints,
                                            CompareSelection{}));
  }
}
BENCHMARK(BM_ScoreOneRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
