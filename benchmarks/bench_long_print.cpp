// The whole-recording condensed print of a 60-record file (ten minutes: two
// pages of 30 strips, each strip a record read from the file, filtered and
// drawn as a 2986-point trace) onto the recording printer, which keeps every
// call. A fresh printer each round, so the kept jobs do not pile up.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/app_state.h"
#include "output/long_record_pages.h"
#include "output/print_long_pages.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "benchmarks/qt_benchmark_main.h"

namespace {

using namespace vantrel;

void BM_CondensedWholeRecordingOnRecordingPrinter(benchmark::State& bench) {
  testing::TempPrefix prefix;
  const QString dir = prefix.Path() + "/c/work";
  MakeFolders(dir);
  fixtures::SyntheticEcgParams params;
  params.heartRate = 72;
  params.noiseAmplitude = 6;
  const EcgRecordData record = fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params));
  fixtures::WriteRecordingFile(dir + "/long.ecg", std::vector<EcgRecordData>(60, record));
  AppState state;
  state.currentDir.Set(dir);
  state.CurrentEcgFile = "long.ecg";
  for (auto _ : bench) {
    RecordingPrinter printer;
    const int pages = PrintLongRecording(state, printer, kCondensedLeadPages, kWholeRecordingPart, &PrintCondensPage);
    benchmark::DoNotOptimize(pages);
  }
}

}  // namespace

BENCHMARK(BM_CondensedWholeRecordingOnRecordingPrinter)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vantrel::bench::RunWithQtApplication<QApplication>(argc, argv); }
