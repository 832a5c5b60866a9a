// The whole-recording PDF exports of a 60-record (10-minute) recording, as
// the long-recording windows' export button does them: every record loaded
// from the file, its strip or averaged beats drawn through libharu, the
// layout's two pages compressed and written through a temporary file renamed
// into place. The viewer is not opened.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/files.h"
#include "platform/hpdf_writer.h"
#include "platform/shell_service.h"
#include "core/app_state.h"
#include "core/ecg_record_format.h"
#include "core/recording_loader.h"
#include "output/pdf_long_pages.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "benchmarks/qt_benchmark_main.h"

namespace {

using namespace vantrel;

constexpr int kRecords = 60;

void ExportLong(benchmark::State& bench, LongPdfLayout layout) {
  testing::TempPrefix prefix;
  const QString dir = prefix.Path() + QStringLiteral("/c/Work");
  QDir().mkpath(dir);
  AppState state;
  state.currentDir.Set(dir);
  std::vector<EcgRecordData> records;
  for (int k = 0; k < kRecords; ++k) {
    fixtures::SyntheticEcgParams params;
    params.heartRate = 60 + k / 2;  // an exercise: the rate climbs
    params.noiseAmplitude = 6;
    params.noiseSeed = uint32_t(k + 1);
    records.push_back(fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params)));
  }
  fixtures::WriteRecordingFile(dir + QStringLiteral("/long.ecg"), records);
  state.CurrentEcgFile = QStringLiteral("long.ecg");
  state.PageCount = PageCountOfSize(qint64(kRecords) * kEcgRecordSize);
  RecordingShellService shell;  // no viewer
  SetShellService(&shell);
  HpdfWriter writer;
  PdfExportRequest request{QStringLiteral("bench.pdf"), LongPdfDefaultName(layout), QStringLiteral("Print"), false,
                           QString()};
  const PdfSettings settings;
  for (auto _ : bench) {
    const PdfExportResult result =
        ExportLongPdf(writer, state, settings, request, LongPdfChoice{layout, kWholeRecordingPart, kLeadII});
    if (result.outcome != PdfExportResult::Outcome::Written) bench.SkipWithError("export failed");
  }
  bench.counters["bytes"] = static_cast<double>(FileSize(dir + QStringLiteral("/bench.pdf")));
  SetShellService(nullptr);
}

void BM_LongPdfCondensedWholeRecording60(benchmark::State& bench) { ExportLong(bench, LongPdfLayout::Condens); }
void BM_LongPdfAveragedWholeRecording60(benchmark::State& bench) { ExportLong(bench, LongPdfLayout::Average); }

}  // namespace

BENCHMARK(BM_LongPdfCondensedWholeRecording60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongPdfAveragedWholeRecording60)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vantrel::bench::RunWithQtApplication<QCoreApplication>(argc, argv); }
