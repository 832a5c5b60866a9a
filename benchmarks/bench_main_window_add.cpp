// A recording added (an extract, a new recording: AddRecordingToIndex) while
// the main window shows an index of 50,000 lines, from the add until the
// window is idle again, with row 1, 25,000 or 50,000 selected: the add, the
// grid refilled with the new list and its selection kept on the recording it
// was on.
//
// range(0): the row selected.
//
// This program built at three commits and run alternating, 5 rounds of
// --benchmark_repetitions=3 (8 cores, load 0.5 to 1.3), medians of the
// rounds' medians, ms, at rows 1 / 25,000 / 50,000:
//   before the grid followed every index change (it was refilled at the
//   next activation):                                    59 /  57 /  56
//   the grid's row found by splitting every line up to it: 60 /  75 /  90
//   the row found by halving the sorted list; the list's appended lines
//   merged in:                                             23 /  23 /  23
// (the last against the first, paired by round: 0.30 to 0.50).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include "app/main_window.h"
#include "core/app_state.h"
#include "core/recording_index.h"
#include "core/window_registry.h"
#include "platform/controls.h"
#include "platform/qt_services.h"
#include "platform/screen.h"
#include "benchmarks/qt_benchmark_main.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

constexpr int kLines = 50000;

void BM_AddWithTheMainWindowOpen(benchmark::State& state) {
  testing::TempPrefix prefix;
  ScopedScriptedDialogs dialogs;
  SetScreenSizeForTests(1280, 1024);
  // The windows the main window's start may open are not measured.
  SetCommandWindowObserver([](CommandWindow) { return false; });
  const QString dir = prefix.Path() + "/c/Work";
  QDir().mkpath(dir);
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\n");
  fixtures::RecordText text;
  text.name = "Nieuw";
  text.dateText = "01/10/2020 10:00:00";
  fixtures::WriteRecordingFile(dir + "/new.ecg", {fixtures::MakeRecord(RecordChannels{}, text)});
  QStringList lines;
  lines.reserve(kLines);
  for (int i = 0; i < kLines; ++i) {
    lines << QStringLiteral("Patient%1*Jan*01/02/1950*%2*C:\\Work*%2.ecg*01/10/2020 10:00:00")
                 .arg((i * 7919) % kLines, 5, 10, QLatin1Char('0'))
                 .arg(i);
  }
  SortIndexList(lines);
  SaveIndexFile(dir, lines);
  {
    AppState app;
    const auto window = StartMainWindow(app);
    QCoreApplication::processEvents();
    window->SelectGridRow(static_cast<int>(state.range(0)));
    if (window->SelectedGridRow() != state.range(0)) {
      const std::string why = QStringLiteral("the grid shows %1 rows").arg(window->EcgList->RowCount() - 1).toStdString();
      state.SkipWithError(why.c_str());
    } else {
      for (auto _ : state) {
        AddRecordingToIndex(app, "C:\\Work", "new.ecg");
        QCoreApplication::processEvents();
      }
    }
  }
  SetCommandWindowObserver(nullptr);
  ResetScreenSize();
}
BENCHMARK(BM_AddWithTheMainWindowOpen)->Arg(1)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) {
  // As the programs start: the toolkit's dialog and printer services.
  struct Application : QApplication {
    Application(int& argc, char** argv) : QApplication(argc, argv) { vantrel::InstallQtPlatformServices(); }
  };
  return vantrel::bench::RunWithQtApplication<Application>(argc, argv);
}
