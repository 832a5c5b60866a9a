// One 2.7-second page of a synthetic record, the whole page job (grid of
// 56,000 crosses, fifteen traces, text and the vector inset): onto the
// recording printer, which keeps every call, and onto the PDF-file printer,
// which renders the page at 600 dpi and writes the file through its
// temporary file. The report file is read from a temporary directory.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "core/app_state.h"
#include "core/ecg_record_format.h"
#include "output/print_page27.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/qt_printers.h"
#include "platform/text_files.h"
#include "tests/support/synthetic_ecg.h"
#include "benchmarks/qt_benchmark_main.h"

namespace {

using namespace vantrel;

struct PrintSetup {
  QTemporaryDir dir;
  AppState state;

  PrintSetup() {
    fixtures::SyntheticEcgParams params;
    params.heartRate = 72;
    params.noiseAmplitude = 6;
    ChannelsToLeadBuffers(fixtures::GenerateSyntheticEcg(params).channels, state.LeadBuffers);
    state.CurrentRefPoints = {1, 1, 85, 115, 145, 205};
    state.currentDir.Set(dir.path());
    WriteTextLines(dir.path() + "/Protocol.txt",
                   {"Protocol ECG 12/12/2026 10:00", "PATIENT : Doe John", "01/02/1950 (  : 1234 )",
                    "Freq : 72", "QRS : 100 ms", "QT : 400 ms", "Sinus rhythm"});
  }
};

void BM_Page27OnRecordingPrinter(benchmark::State& bench) {
  PrintSetup setup;
  RecordingPrinter printer;
  for (auto _ : bench) {
    PrintEcgPage27(setup.state, printer, {});
    benchmark::DoNotOptimize(printer.LastJob().ended);
  }
}

void BM_Page27OnPdfFilePrinter(benchmark::State& bench) {
  PrintSetup setup;
  QtPrinterService printer;
  printer.SetPdfFilePath(setup.dir.path() + "/print.pdf");
  printer.SetPrinterIndex(static_cast<int>(printer.PrinterNames().indexOf(PdfFilePrinterName())));
  for (auto _ : bench) {
    PrintEcgPage27(setup.state, printer, {});
    benchmark::DoNotOptimize(FileSize(setup.dir.path() + "/print.pdf"));
  }
}

}  // namespace

BENCHMARK(BM_Page27OnRecordingPrinter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page27OnPdfFilePrinter)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vantrel::bench::RunWithQtApplication<QApplication>(argc, argv); }
