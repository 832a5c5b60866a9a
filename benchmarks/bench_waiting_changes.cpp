// The next write of an index of 10,000 lines that takes in 1,000 waiting
// changes, each left as the programs leave one (LeaveWaitingIndexChange)
// and naming a recording of the work folder; the plain write that follows
// such a take-in at once (nothing waiting then); and, as the floor of both,
// a plain write with nothing taken in before. The changes are left, and
// put on the disk (sync), outside the timed part: a hung program's changes
// wait long enough for that.
//
// The source builds against the build before the changes had a folder of
// their own (".MIJNPAT.pending-..." files among the recordings) too. That
// build, the folder's build removing each done change by a status call and
// an unlink in the folder's order, and the same removing them by an unlink
// each in the order they were left, run in turn, round by round. Medians in
// ms, then the median of each round's ratio to the first build:
// - on this disk (ext4 with no journal, a freed block discarded at once;
//   8 rounds, load 0.1 to 4.6, a run's time spread by half and more):
//   take-in 226 / 199 (0.96x) / 207 (0.99x); the plain write after it
//   5.3 / 5.1 (1.01x) / 4.9 (0.97x); the floor 5.2 / 5.4 / 5.0. 16 take-ins
//   of each under a trace of their system calls: 194 / 214 / 185, of which
//   unlink 133 / 145 / 129;
// - in memory (tmpfs; 12 rounds): take-in 39.1 / 40.9 (1.04x) / 38.5
//   (0.99x); the plain write after it 2.7 / 2.4 (0.94x) / 2.3 (0.88x).
// Instructions (callgrind) per take-in 59.5 M / 58.8 M / 58.7 M, per plain
// write 13.3 M / 12.8 M / 12.8 M.
// Each removed change frees a block that this disk discards inside the
// unlink: 1,000 unlinks are two thirds of a take-in in every build. The
// blocks lie in the order the files were written; removed in that order,
// the discards run block after block, in the folder's hashed order they
// scatter and cost more. The status call before each unlink took 2 ms of
// CPU per 1,000, the lock tried on each file 1 ms, the removal of the
// emptied folder (whose blocks are discarded too) 2 ms.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QStringList>

#include "core/app_state.h"
#include "core/pending_index_lines.h"
#include "core/recording_index.h"
#include "core/settings.h"
#include "platform/paths.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

constexpr int kWaiting = 1000;
constexpr int kIndexLines = 10000;

// The work folder C:\Work with kWaiting recordings w<n>.ecg and an index
// of kIndexLines lines, kWaiting of them those recordings' (taken in once
// from waiting changes, so that the index is as big as it stays).
class FolderWithWaitingChanges {
 public:
  FolderWithWaitingChanges() {
    QDir().mkpath(prefix_.Path() + "/c/Work");
    hostDir_ = FolderHostPath("C:\\Work");
    for (int i = 0; i < kWaiting; ++i) {
      fixtures::WriteRecordingFile(hostDir_ + QStringLiteral("/w%1.ecg").arg(i),
                                   {fixtures::MakeRecord(RecordChannels{})});
    }
    QStringList lines;
    lines.reserve(kIndexLines);
    for (int i = 0; i < kIndexLines - kWaiting; ++i) {
      lines << QStringLiteral("Patient%1*Jan*01/02/1950*%2*C:\\Work*%2.ecg*01/10/2020 10:00:00")
                   .arg((i * 7919) % kIndexLines, 5, 10, QLatin1Char('0'))
                   .arg(i);
    }
    SortIndexList(lines);
    SaveIndexFile("C:\\Work", lines);
    app_.settings.WorkDir = "C:\\Work";
    LeaveChanges();
    Write();
  }

  // Every recording's change, as the programs leave one each.
  void LeaveChanges() {
    WaitingIndexChange change;
    change.kind = WaitingIndexChange::Kind::Add;
    change.dir = "C:\\Work";
    for (int i = 0; i < kWaiting; ++i) {
      change.fileName = QStringLiteral("w%1.ecg").arg(i);
      LeaveWaitingIndexChange(hostDir_, change);
    }
  }
  // A write of the index changing nothing itself: it takes in what waits.
  void Write() { ChangeIndexFile(app_, "C:\\Work", {}, {}); }

 private:
  testing::TempPrefix prefix_;
  QString hostDir_;
  AppState app_;
};

// range(0): 0, the write that takes the changes in; 1, the plain write
// right after such a take-in; 2 (the floor), a plain write with nothing
// taken in before.
void BM_IndexWrite(benchmark::State& state) {
  const int what = static_cast<int>(state.range(0));
  ScopedScriptedDialogs dialogs;
  FolderWithWaitingChanges folder;
  for (auto _ : state) {
    state.PauseTiming();
    if (what != 2) folder.LeaveChanges();
    ::sync();
    if (what == 1) folder.Write();
    state.ResumeTiming();
    folder.Write();
  }
}
BENCHMARK(BM_IndexWrite)->Arg(0)->Arg(1)->Arg(2)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
