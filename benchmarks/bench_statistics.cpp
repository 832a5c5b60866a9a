// The population statistics over 10,000 recordings: each row of the list is
// loaded, measured (eight amplitude rows of twelve leads, the double-peak
// test, the heart rate, three axes, the intervals) and judged by a formula
// and the designer's limits. The target is under 10 seconds for the whole
// walk. The files are hard links to 50 distinct synthetic recordings, so the
// list takes little disk while every row is a whole file read.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "analysis/population_statistics.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "platform/files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "core/settings.h"

namespace vantrel {
namespace {

constexpr int kRecordings = 10000;
constexpr int kDistinct = 50;

struct WorkList {
  WorkList() {
    const QString dir = prefix.Drive('c') + "/Work";
    MakeFolders(dir);
    state.settings.WorkDir = "C:\\Work";
    for (int i = 0; i < kRecordings; ++i) {
      const QString file = QString("r%1.ecg").arg(i, 5, 10, QChar('0'));
      fixtures::RecordText text;
      text.name = QString("Patient%1").arg(i);
      text.number = QString::number(i);
      const QString path = dir + "/" + file;
      if (i < kDistinct) {
        fixtures::SyntheticEcgParams params;
        params.heartRate = 50 + i;
        params.noiseAmplitude = i % 7;
        params.noiseSeed = uint32_t(i + 1);
        params.leadFactors.fill(0.6 + 0.02 * i);
        const auto ecg = fixtures::GenerateSyntheticEcg(params);
        const auto& b = ecg.beats.at(1);
        fixtures::WriteRecordingFile(
            path, {fixtures::MakeRecord(ecg, text, {b.pOnset, b.pEnd, b.qrsOnset, b.qrsEnd, b.tOnset, b.tEnd, 0})});
      } else {
        const QString source = dir + QString("/r%1.ecg").arg(i % kDistinct, 5, 10, QChar('0'));
        if (::link(source.toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0) std::abort();
      }
      state.EcgIndexList << ComposeIndexLine(fixtures::MakeTextBlock(text), "C:\\Work", file);
    }
    DesignerFields fields = InitialDesignerFields();
    fields.formulaLines = {"(R10>270)OR(R10+S7>400) // tall R", "OR(T1<0)"};
    selection = SelectionFromDesigner(fields);
  }

  testing::TempPrefix prefix;
  AppState state;
  StatisticsSelection selection;
};

WorkList& List() {
  static WorkList list;
  return list;
}

// The whole walk, as the statistics window runs it (minus the repaints
// between its slices).
void BM_StatisticsWalk10000(benchmark::State& bench) {
  WorkList& list = List();
  AppState& state = list.state;
  size_t matches = 0;
  for (auto _ : bench) {
    StatisticsWalk walk(state, list.selection, int(state.EcgIndexList.size()) + 1,
                        [&state](int row) { return LoadSelectedRecording(state, row); });
    while (walk.Step()) {
    }
    matches = walk.Matches().size();
  }
  bench.counters["matches"] = double(matches);
}
BENCHMARK(BM_StatisticsWalk10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One recording's measurement and judgement, without its load.
void BM_MeasureAndJudgeOneRecording(benchmark::State& bench) {
  WorkList& list = List();
  AppState& state = list.state;
  LoadSelectedRecording(state, 1);
  QString reduced;
  for (auto _ : bench) {
    const ConclusionRecord record = MeasureStatisticsRecord(state);
    benchmark::DoNotOptimize(SelectionMatches(list.selection, record, reduced));
  }
}
BENCHMARK(BM_MeasureAndJudgeOneRecording)->Unit(benchmark::kMicrosecond);

// One recording's load alone.
void BM_LoadOneRecording(benchmark::State& bench) {
  WorkList& list = List();
  for (auto _ : bench) benchmark::DoNotOptimize(LoadSelectedRecording(list.state, 2));
}
BENCHMARK(BM_LoadOneRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
