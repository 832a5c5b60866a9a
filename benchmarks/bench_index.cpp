// The recording list of a work directory of 10,000 one-record recordings:
// Reindex (every file opened, its text part read, MIJNPAT written) and the
// main window's grid fill, from MIJNPAT and from the files themselves.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "platform/controls.h"
#include "core/ecg_record_format.h"
#include "app/main_window.h"
#include "core/recording_index.h"
#include "tests/support/recording_writer.h"
#include "tests/support/temp_prefix.h"

namespace {

using namespace vantrel;

constexpr int kRecordings = 10000;

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_index";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// A work directory C:\Work with kRecordings files of one record each. The
// samples are left as a hole (zeros): only the reference points and the text
// block are written, so 10,000 files of 54988 bytes take little disk.
class WorkDirectory {
 public:
  WorkDirectory() {
    dir_ = prefix_.Path() + "/c/Work";
    QDir().mkpath(dir_);
    fixtures::RecordText text;
    for (int i = 0; i < kRecordings; ++i) {
      text.name = QStringLiteral("Patient%1").arg((i * 7919) % kRecordings, 5, 10, QLatin1Char('0'));
      text.number = QString::number(i);
      EcgRecordData record;
      record.Text = fixtures::MakeTextBlock(text);
      const QByteArray tail = EncodeRefPoints(record.RefPoints) + EncodeTextBlock(record.Text);
      QFile file(dir_ + QStringLiteral("/%1.ecg").arg(i));
      file.open(QIODevice::WriteOnly);
      file.resize(kEcgRecordSize);
      file.seek(kRefPointsOffset);
      file.write(tail);
    }
  }
  QString Dir() const { return dir_; }

 private:
  testing::TempPrefix prefix_;
  QString dir_;
};

WorkDirectory& Work() {
  static WorkDirectory work;
  return work;
}

void BM_Reindex(benchmark::State& state) {
  Work();
  AppState app;
  app.settings.WorkDir = "C:\\Work";
  for (auto _ : state) {
    ReindexWorkDir(app);
    benchmark::DoNotOptimize(app.EcgIndexList.size());
  }
  state.counters["recordings"] = static_cast<double>(app.EcgIndexList.size());
}
BENCHMARK(BM_Reindex)->Unit(benchmark::kMillisecond)->Iterations(3);

// InitialiseData: MIJNPAT read, sorted, 10,000 grid rows filled.
void BM_GridFillFromIndexFile(benchmark::State& state) {
  App();
  Work();
  AppState app;
  app.settings.WorkDir = "C:\\Work";
  ReindexWorkDir(app);
  TTERMINAL window(app);
  for (auto _ : state) {
    window.InitialiseData();
    benchmark::DoNotOptimize(window.EcgList->RowCount());
  }
}
BENCHMARK(BM_GridFillFromIndexFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// InitialiseData without MIJNPAT: every recording indexed, then the grid.
void BM_GridFillFromFiles(benchmark::State& state) {
  App();
  Work();
  QFile::remove(Work().Dir() + "/MIJNPAT");
  AppState app;
  app.settings.WorkDir = "C:\\Work";
  TTERMINAL window(app);
  for (auto _ : state) {
    window.InitialiseData();
    benchmark::DoNotOptimize(window.EcgList->RowCount());
  }
}
BENCHMARK(BM_GridFillFromFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
