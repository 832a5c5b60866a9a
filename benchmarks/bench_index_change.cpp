// A recording added to an index of 50,000 lines (the recording window's and
// the extract's AddRecordingToIndex), beside its floor in the same run: the
// same change adding nothing (ChangeIndexFile: lock, read, sort, save). Over
// the floor the add splits every line to find those that already name the
// recording (each distinct folder text of the index mapped once, a folder
// lookup on disk) and sorts the changed list again.
//
// range(0): how many distinct folder texts the index holds (1: every line
// written with the work folder as it is now; 50: lines from 50 spellings and
// folders, as an index edited by hand or made under other settings).
//
// Medians of 3 repetitions, 4 to 6 runs each, before and after alternating,
// on a loaded machine (load 22 to 35 on 8 cores; runs spread by half their
// time), the folder and name texts compared as text -> by the folders they
// name: one folder text 91.5 -> 91.8 ms, 50 texts 196 -> 202 ms; the floor
// 35 to 40 ms. The lookup adds nothing measurable: what the add costs over
// its floor (every line split, the changed list sorted again) is the same
// in both.
//
// Each add now leaves its change as a file of its own first (made, held,
// removed once the index is in place). Medians of 3 repetitions, two rounds,
// before and after alternating, load about 2 on 8 cores: one folder text
// 51.5 / 42.1 -> 40.3 / 42.9 ms, 50 texts 58.5 / 46.3 -> 49.7 / 49.7 ms,
// the floor 36 to 53 ms in both; bench_main_window_add 22 to 24 -> 21 to
// 23 ms. The change file costs nothing the noise shows.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "core/app_state.h"
#include "core/pending_index_lines.h"
#include "core/recording_index.h"
#include "core/settings.h"
#include "platform/atomic_write.h"
#include "platform/paths.h"
#include "platform/text_files.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

constexpr int kLines = 50000;

class IndexOfManyLines {
 public:
  explicit IndexOfManyLines(int folderTexts) {
    dir_ = prefix_.Path() + "/c/Work";
    QDir().mkpath(dir_);
    QDir().mkpath(prefix_.Path() + "/c/Other");
    fixtures::WriteRecordingFile(dir_ + "/new.ecg", {fixtures::MakeRecord(RecordChannels{})});
    QStringList lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
      const int text = i % folderTexts;
      // Half of the other texts are spellings of the work folder, half name another folder.
      const QString dir = text == 0       ? QStringLiteral("C:\\Work")
                          : text % 2 == 1 ? QStringLiteral("C:\\Work%1").arg(QString(text, QLatin1Char('.')))
                                          : QStringLiteral("C:\\Other\\%1").arg(text);
      lines << QStringLiteral("Patient%1*Jan*01/02/1950*%2*%3*%4.ecg*01/10/2020 10:00:00")
                   .arg((i * 7919) % kLines, 5, 10, QLatin1Char('0'))
                   .arg(i)
                   .arg(dir)
                   .arg(i);
    }
    SortIndexList(lines);
    SaveIndexFile(dir_, lines);
    app_.settings.WorkDir = "C:\\Work";
  }
  AppState& App() { return app_; }

 private:
  testing::TempPrefix prefix_;
  QString dir_;
  AppState app_;
};

void BM_Floor_ChangeAddingNothing(benchmark::State& state) {
  ScopedScriptedDialogs dialogs;
  IndexOfManyLines index(static_cast<int>(state.range(0)));
  for (auto _ : state) ChangeIndexFile(index.App(), "C:\\Work", {}, nullptr);
}
BENCHMARK(BM_Floor_ChangeAddingNothing)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_AddRecordingToIndex(benchmark::State& state) {
  ScopedScriptedDialogs dialogs;
  IndexOfManyLines index(static_cast<int>(state.range(0)));
  for (auto _ : state) AddRecordingToIndex(index.App(), "C:\\Work", "new.ecg");
}
BENCHMARK(BM_AddRecordingToIndex)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// 1,000 changes left by programs that could not get the folder's lock, taken
// in with the next write of the index of 50,000 lines (a change adding
// nothing), beside the same write with none waiting
// (BM_Floor_ChangeAddingNothing/1). range(0):
//   0: one waiting file of 1,000 index lines (as earlier versions left
//      them), each naming a folder of its own: each dropped;
//   1: the same, each naming a recording of the work folder: each line made
//      from its file;
//   2: 1,000 waiting files of one change each, as the programs leave them,
//      each a recording of the work folder (BM_Floor_DeleteFiles: what
//      deleting that many files costs on its own).
// Three runs of --benchmark_repetitions=3 (8 cores, load 1.2 to 1.3),
// medians, ms: the floor 46 / 36 / 45; 0: 53 / 38 / 68 (1.1x to 1.5x);
// 1: 60 / 38 / 49 (1.0x to 1.3x); 2: 197 / 198 / 181, of which deleting the
// 1,000 files alone takes 143 / 154 / 104 on this disk (it discards each
// file's blocks), the rest as in 1. When each waiting line made a matcher of
// its own, a pass over the index, 1 took 38.8 s (0, whose folders do not
// exist: 142 ms).
void BM_TakeInWaitingChanges(benchmark::State& state) {
  constexpr int kWaiting = 1000;
  ScopedScriptedDialogs dialogs;
  IndexOfManyLines index(1);
  const QString hostDir = FolderHostPath("C:\\Work");
  const int kind = static_cast<int>(state.range(0));
  for (int i = 0; i < kWaiting && kind != 0; ++i) {
    fixtures::WriteRecordingFile(hostDir + QStringLiteral("/w%1.ecg").arg(i), {fixtures::MakeRecord(RecordChannels{})});
  }
  const auto leave = [&] {
    if (kind == 2) {
      for (int i = 0; i < kWaiting; ++i) {
        const QString name = QStringLiteral("w%1.ecg").arg(i);
        LeaveWaitingIndexChange(hostDir, {WaitingIndexChange::Kind::Add, "C:\\Work", name});
      }
      return;
    }
    QStringList lines;
    for (int i = 0; i < kWaiting; ++i) {
      lines << QStringLiteral("Patient*Jan*01/02/1950*%1*%2*w%1.ecg*01/10/2020 10:00:00")
                   .arg(i)
                   .arg(kind == 0 ? QStringLiteral("C:\\Other\\%1").arg(i) : QStringLiteral("C:\\Work"));
    }
    WriteTextLines(hostDir + "/.MIJNPAT.pending-1", lines);
    AtomicWriteFile(hostDir + "/.MIJNPAT.pending", {});
  };
  // Once before: the index then holds their lines, as big as it stays.
  leave();
  ChangeIndexFile(index.App(), "C:\\Work", {}, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    leave();
    ::sync();  // left long before, as by a hung program: on the disk already
    state.ResumeTiming();
    ChangeIndexFile(index.App(), "C:\\Work", {}, nullptr);
  }
}
BENCHMARK(BM_TakeInWaitingChanges)->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Floor_DeleteFiles(benchmark::State& state) {
  testing::TempPrefix prefix;
  const QString dir = prefix.Path() + "/files";
  QDir().mkpath(dir);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 1000; ++i) WriteTextLines(dir + QStringLiteral("/.f-%1").arg(i), {QStringLiteral("x")});
    ::sync();
    state.ResumeTiming();
    for (int i = 0; i < 1000; ++i) ::unlink(QFile::encodeName(dir + QStringLiteral("/.f-%1").arg(i)).constData());
  }
}
BENCHMARK(BM_Floor_DeleteFiles)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
