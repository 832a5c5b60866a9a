// One export of the 5-second PDF page to a file, as the window's export button
// does it: the lead preparation, the page drawn through libharu, the document
// compressed and written through a temporary file renamed into place. The
// viewer is not opened. Each grid style, and the Line grid with a password
// (AES-256 through qpdf).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/files.h"
#include "platform/hpdf_writer.h"
#include "platform/shell_service.h"
#include "platform/text_files.h"
#include "core/app_state.h"
#include "core/ecg_record_format.h"
#include "output/pdf_export.h"
#include "output/pdf_page5.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"
#include "benchmarks/qt_benchmark_main.h"

namespace {

using namespace vantrel;

void ExportPage5(benchmark::State& bench, PdfGrid grid, bool password) {
  testing::TempPrefix prefix;
  const QString dir = prefix.Path() + QStringLiteral("/c/Work");
  QDir().mkpath(dir);
  AppState state;
  state.currentDir.Set(dir);
  WriteTextLines(dir + QStringLiteral("/Protocol.txt"),
                 {QStringLiteral("Protocol ECG"), QStringLiteral("PATIENT : Peeters An"),
                  QStringLiteral("P 60°   QRS : 45°    T : 30°"), QStringLiteral("Sinus rhythm")});
  fixtures::SyntheticEcgParams params;
  params.heartRate = 72;
  params.noiseAmplitude = 6;
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(params);
  RecordingShellService shell;  // no viewer
  SetShellService(&shell);
  HpdfWriter writer;
  PdfExportRequest request{QStringLiteral("bench.pdf"), QStringLiteral("Ecg1.pdf"), QStringLiteral("Print"), password,
                           QStringLiteral("secret")};
  const PdfSettings settings;
  for (auto _ : bench) {
    ChannelsToLeadBuffers(ecg.channels, state.LeadBuffers);  // every export treats the leads afresh
    state.CurrentRefPoints = {1, 1, 300, 340, 400, 500};
    const PdfExportResult result = ExportPdf(writer, state.currentDir, request, [&](PdfWriter& w) {
      DrawPdfPage5(w, state, settings, grid);
    });
    if (result.outcome != PdfExportResult::Outcome::Written) bench.SkipWithError("export failed");
  }
  bench.counters["bytes"] = static_cast<double>(FileSize(dir + QStringLiteral("/bench.pdf")));
  SetShellService(nullptr);
}

void BM_Pdf5SecondPageLineGrid(benchmark::State& bench) { ExportPage5(bench, PdfGrid::Line, false); }
void BM_Pdf5SecondPageFineGrid(benchmark::State& bench) { ExportPage5(bench, PdfGrid::Fine, false); }
void BM_Pdf5SecondPageNoGrid(benchmark::State& bench) { ExportPage5(bench, PdfGrid::None, false); }
void BM_Pdf5SecondPageLineGridEncrypted(benchmark::State& bench) { ExportPage5(bench, PdfGrid::Line, true); }

}  // namespace

BENCHMARK(BM_Pdf5SecondPageLineGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf5SecondPageFineGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf5SecondPageNoGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf5SecondPageLineGridEncrypted)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vantrel::bench::RunWithQtApplication<QCoreApplication>(argc, argv); }
