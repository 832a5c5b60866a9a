// The recording list of a work directory of 10,000 one-record recordings,
// each measured beside the floor it is held to, in the same run:
// - the first grid fill from MIJNPAT against reading and splitting the file
//   in a plain loop (held to 5x);
// - the lookup of a missing name (ident.xml, at every activation) against
//   one readdir pass over the folder (2x);
// - Reindex against listing the folder plus open, one read of the header
//   region and close per file (2x);
// - start to the shown main window against a bare Qt program that reads
//   MIJNPAT and shows the same rows in a table view (1.5x), and the memory
//   the list takes at its peak against the index file's text in memory (2x);
// - a MIJNPAT at its 16 MiB limit (400,000 lines; bare line breaks): start
//   to the shown window within 3 s and 500 MB.
// Memory is counted by wrapping the allocator of this program: bytes in use
// (malloc_usable_size) and their peak since a mark.
// Medians of 3-5 repetitions on a loaded machine, each beside its floor from
// the same run, before the index lines were built in place, the text decoded
// and cut without a pass per byte, the sort compared ASCII directly and
// lookups remembered their answer in an unchanged folder -> after:
// grid fill 4.70 ms vs 0.67 (7.0x) -> 1.75 vs 0.53 (3.3x); Reindex 268 ms vs
// 105 (2.6x) -> 218 vs 96 (2.3x), 237 vs 142 (1.7x); start 43 ms vs 24 (1.8x;
// CPU 24.5 vs 11.7) -> 62 vs 39 (1.6x; CPU 21.2 vs 13.8, 1.5x); missing name
// 2.4 ms vs 3.2 -> 11 us (remembered) vs 3.7 ms; list peak 2.61 MB (1.85x the
// text).
// Reindex, medians of 7 pairs at a load below 1, when under the folder's lock
// it looked at each recording by a status call -> when the listing's inode
// numbers tell it (status calls only for links and empty files): 164 ms vs 77
// (2.1x) -> 135 vs 76 (1.8x); one open and one status call per recording.
// Reindex against its floor, three builds run in turn (11 rounds at 10,000
// recordings, 7 at 50,000 with VANTREL_BENCH_RECORDINGS; load average 1.1 to
// 1.5 on 8 cores), median and range of each run's ratio, when both listings
// were sorted without regard to case and the files opened by path -> when
// neither listing was sorted (the second taking the names of the first), the
// files were opened in the open folder, the lines sorted with case folded
// once a line and text converted in ASCII runs; in brackets the build before
// the reindex opened each recording once:
//   10,000: 122 ms vs 71 (1.72x [1.34-2.09]) -> 113 vs 75 (1.51x
//           [1.30-1.88]) (205 vs 70: 2.94x [2.29-3.52]);
//   50,000: 651 ms vs 398 (1.64x [1.36-1.72]) -> 552 vs 389 (1.42x
//           [1.24-1.61]) (1153 vs 386: 2.99x [2.33-3.37]).
// Instructions outside the kernel per reindex of 10,000 (callgrind):
// 203 M -> 94 M.
// Three builds side by side in one session: b624558 (before the reindex
// work) -> 78603e2 (text widened sixteen bytes at a time in a loop of its
// own; the lines sorted with a folded copy of each and a 40-byte key, the
// unsorted part copied out and back) -> text widened in loops of a known
// multiple of sixteen, the rest as the last sixteen or two eights; the sort
// in place with a 24-byte key a line (the first sixteen characters folded),
// nothing copied. Instructions (callgrind), -O3 (Release) / -O2
// (RelWithDebInfo, the default):
//   one grid fill from the 10,000-line MIJNPAT (InitialiseData):
//     9.65 M -> 14.19 -> 9.22 / 15.84 M -> 9.97 -> 9.35, of which the text
//     decoding 1.63 M -> 6.17 -> 1.20 / 7.70 M -> 1.83 -> 1.21;
//   a reindex of 10,000: 180 M -> 110 -> 86 / 203 M -> 94 -> 86;
//   the sort at the start on 400,000 lines in no order: 117 M -> 424 -> 222 /
//     56 M -> 333 -> 188 (the old merge sort gains from the file's ascending
//     runs; the time is lower all the same, below).
// Start on 400,000 lines: peak 68.5 MB -> 102.9 -> 68.5 at either level;
// wall, medians of 9 rounds at a load of 7 to 12: -O3 695 ms -> 789 -> 594,
// -O2 732 ms -> 560 (now). Grid fill against its floor, medians of 9 rounds
// at a load of 7 to 10: -O3 1.12 ms vs 0.47 (2.39x) -> 1.47 vs 0.47 (3.10x)
// -> 1.06 vs 0.44 (2.32x); -O2 1.50 vs 0.49 (3.05x) -> 1.42 vs 0.58 (2.59x)
// -> 1.08 vs 0.45 (2.52x). Reindex against its floor, 11 rounds at a load of
// 5 to 8, 78603e2 -> now: -O2 1.47x [1.16-1.96] -> 1.51x [1.35-1.79], -O3
// 1.50x [1.23-1.78] -> 1.55x [1.32-2.49].

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableView>

#include "app/main_window.h"
#include "core/ecg_record_format.h"
#include "core/recording_index.h"
#include "platform/atomic_write.h"
#include "platform/binary_file.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "tests/support/recording_writer.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/test_printers.h"
#include "core/settings.h"

// --- allocation counting --------------------------------------------------------

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<long long> inUse{0};
std::atomic<long long> peak{0};

void Counted(void* p) {
  if (!p) return;
  const long long now = inUse.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                        static_cast<long long>(malloc_usable_size(p));
  long long seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
}
void Uncounted(void* p) {
  if (p) inUse.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

// Bytes in use now; the peak starts again from here.
long long MarkMemory() {
  peak.store(inUse.load());
  return inUse.load();
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  void* p = __libc_malloc(size);
  Counted(p);
  return p;
}
void* calloc(size_t count, size_t size) {
  void* p = __libc_calloc(count, size);
  Counted(p);
  return p;
}
void* realloc(void* pointer, size_t size) {
  Uncounted(pointer);
  void* p = __libc_realloc(pointer, size);
  Counted(p ? p : (size == 0 ? nullptr : pointer));
  return p;
}
void free(void* pointer) {
  Uncounted(pointer);
  __libc_free(pointer);
}
void* memalign(size_t alignment, size_t size) {
  void* p = __libc_memalign(alignment, size);
  Counted(p);
  return p;
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
  *out = memalign(alignment, size);
  return *out ? 0 : ENOMEM;
}
}

namespace {

using namespace vantrel;

// 10,000 recordings; VANTREL_BENCH_RECORDINGS sets another count (up to
// 99,999) for a run at a larger folder.
int Recordings() {
  static const int count = [] {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VANTREL_BENCH_RECORDINGS", &ok);
    return ok && n > 0 && n < 100000 ? n : 10000;
  }();
  return count;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_index";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: a QApplication destroyed among the exit handlers, after
  // Qt's own, crashed the program at its end.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// A work directory C:\Work with Recordings() files of one record each. The
// samples are left as a hole (zeros): only the reference points and the text
// block are written, so 10,000 files of 54988 bytes take little disk.
class WorkDirectory {
 public:
  WorkDirectory() {
    dir_ = prefix_.Path() + "/c/Work";
    QDir().mkpath(dir_);
    prefix_.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Work\r\n");
    fixtures::RecordText text;
    for (int i = 0; i < Recordings(); ++i) {
      text.name = QStringLiteral("Patient%1").arg((i * 7919) % Recordings(), 5, 10, QLatin1Char('0'));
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
    AppState app;
    app.settings.WorkDir = "C:\\Work";
    ReindexWorkDir(app);
  }
  QString Dir() const { return dir_; }
  QString IndexPath() const { return dir_ + "/MIJNPAT"; }
  testing::TempPrefix& Prefix() { return prefix_; }

 private:
  testing::TempPrefix prefix_;
  QString dir_;
};

WorkDirectory& Work() {
  static WorkDirectory work;
  return work;
}

// --- first grid fill ---------------------------------------------------------------

// Floor: MIJNPAT read whole and cut into lines and fields in a plain loop.
void BM_Floor_ReadAndSplitIndexFile(benchmark::State& state) {
  const QString path = Work().IndexPath();
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    qsizetype fields = 0;
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end) {
      const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!eol) eol = end;
      QByteArrayView line(p, eol - p);
      for (qsizetype star; (star = line.indexOf('*')) >= 0; line = line.sliced(star + 1)) ++fields;
      ++fields;
      p = eol + 1;
    }
    benchmark::DoNotOptimize(fields);
  }
}
BENCHMARK(BM_Floor_ReadAndSplitIndexFile)->Unit(benchmark::kMillisecond);

// InitialiseData: MIJNPAT read, sorted, 10,000 grid rows filled. Before the
// grid became a view over the list: 59-85 ms, ~90x the floor.
void BM_GridFillFromIndexFile(benchmark::State& state) {
  App();
  Work();
  AppState app;
  app.settings.WorkDir = "C:\\Work";
  TTERMINAL window(app);
  for (auto _ : state) {
    window.InitialiseData();
    benchmark::DoNotOptimize(window.EcgList->RowCount());
  }
}
BENCHMARK(BM_GridFillFromIndexFile)->Unit(benchmark::kMillisecond);

// InitialiseData without MIJNPAT: every recording indexed, then the grid.
void BM_GridFillFromFiles(benchmark::State& state) {
  App();
  const QByteArray saved = ReadWholeFile(Work().IndexPath());
  QFile::remove(Work().IndexPath());
  AppState app;
  app.settings.WorkDir = "C:\\Work";
  TTERMINAL window(app);
  for (auto _ : state) {
    window.InitialiseData();
    benchmark::DoNotOptimize(window.EcgList->RowCount());
  }
  AtomicWriteFile(Work().IndexPath(), saved);
}
BENCHMARK(BM_GridFillFromFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- a missing name ---------------------------------------------------------------

// Floor: one readdir pass over the 10,001 entries.
void BM_Floor_ReaddirPass(benchmark::State& state) {
  const QByteArray dir = QFile::encodeName(Work().Dir());
  for (auto _ : state) {
    DIR* d = ::opendir(dir.constData());
    int n = 0;
    while (::readdir(d)) ++n;
    ::closedir(d);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_Floor_ReaddirPass)->Unit(benchmark::kMicrosecond);

// ident.xml, looked up at every activation; before: 28-39 ms.
void BM_LookupMissingName(benchmark::State& state) {
  const QString dir = Work().Dir();
  for (auto _ : state) benchmark::DoNotOptimize(MapWindowsPath("ident.xml", dir));
}
BENCHMARK(BM_LookupMissingName)->Unit(benchmark::kMicrosecond);

// The same lookup in a folder that has just changed, so nothing found before
// may be reused: the first lookup after a start or a new recording. Its
// spellings are tried one by one (before: one pass, ~1x the readdir floor).
void BM_LookupMissingNameInAChangedFolder(benchmark::State& state) {
  const QString dir = Work().Dir();
  const QString touched = dir + QStringLiteral("/touched.tmp");
  for (auto _ : state) {
    state.PauseTiming();
    QFile(touched).open(QIODevice::WriteOnly);
    QFile::remove(touched);
    state.ResumeTiming();
    benchmark::DoNotOptimize(MapWindowsPath("ident.xml", dir));
  }
}
BENCHMARK(BM_LookupMissingNameInAChangedFolder)->Unit(benchmark::kMicrosecond);

// --- Reindex ------------------------------------------------------------------------

// Floor: the folder listed, then per recording open, one read of the header
// region (reference points and text block) and close.
void BM_Floor_ListAndReadHeaders(benchmark::State& state) {
  const QByteArray dir = QFile::encodeName(Work().Dir());
  char header[kRefPointsSize + kTextBlockSize];
  for (auto _ : state) {
    DIR* d = ::opendir(dir.constData());
    long total = 0;
    while (const dirent* e = ::readdir(d)) {
      const size_t len = std::strlen(e->d_name);
      if (len < 4 || strcasecmp(e->d_name + len - 4, ".ecg") != 0) continue;
      const QByteArray path = dir + '/' + e->d_name;
      const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
      total += ::pread(fd, header, sizeof header, kRefPointsOffset);
      ::close(fd);
    }
    ::closedir(d);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Floor_ListAndReadHeaders)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Reindex)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- start to the shown main window ------------------------------------------------

// The bare program: MIJNPAT read into lines, a table view over them (fields
// split when shown), shown, events processed until it is painted.
class BareModel : public QAbstractTableModel {
 public:
  explicit BareModel(QStringList lines) : lines_(std::move(lines)) {}
  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(lines_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return 5; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const QStringList f = lines_[index.row()].split('*');
    return f.value(index.column() < 4 ? index.column() : 6);
  }

 private:
  QStringList lines_;
};

void BM_Floor_BareQtWindowWithTheRows(benchmark::State& state) {
  App();
  const QString path = Work().IndexPath();
  for (auto _ : state) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    BareModel model(std::move(lines));
    QTableView view;
    view.setModel(&model);
    view.resize(1024, 768);
    view.show();
    QCoreApplication::processEvents();
    view.repaint();
    benchmark::DoNotOptimize(model.rowCount());
  }
}
BENCHMARK(BM_Floor_BareQtWindowWithTheRows)->Unit(benchmark::kMillisecond);

// StartMainWindow: creation, settings, first activation with the grid fill,
// shown and painted. Before: ~2.4x the bare program; 1.3-1.6x while the
// grid's scroll bars were drawn by the default style, whose gradient fills
// wake worker threads at every paint.
void StartAndShow(benchmark::State& state) {
  App();
  ScopedScriptedDialogs dialogs;
  testing::ScopedTestPrinters printers{{"Alpha"}};
  long long peakAbove = 0;
  for (auto _ : state) {
    const long long before = MarkMemory();
    AppState app;
    {
      auto window = StartMainWindow(app);
      QCoreApplication::processEvents();
      window->repaint();
      benchmark::DoNotOptimize(window->EcgList->RowCount());
      state.counters["rows"] = window->EcgList->RowCount() - 1;
      peakAbove = std::max(peakAbove, peak.load() - before);
    }
  }
  state.counters["peak_MB"] = static_cast<double>(peakAbove) / 1e6;
}

void BM_StartToShownMainWindow(benchmark::State& state) {
  Work();
  StartAndShow(state);
}
BENCHMARK(BM_StartToShownMainWindow)->Unit(benchmark::kMillisecond);

// The memory of the list itself: the grid fill on an empty window, at its
// peak and kept, against the index file's text in memory (two bytes a
// character) and its bytes on disk. Before: the grid held ~29 MiB of cells.
void BM_ListMemory(benchmark::State& state) {
  App();
  Work();
  const double fileBytes = static_cast<double>(QFileInfo(Work().IndexPath()).size());
  AppState app;
  app.settings.WorkDir = "C:\\Work";
  TTERMINAL window(app);
  long long peakAbove = 0;
  long long kept = 0;
  for (auto _ : state) {
    app.EcgIndexList.clear();
    window.FillRecordingGrid();
    const long long before = MarkMemory();
    window.InitialiseData();
    peakAbove = peak.load() - before;
    kept = inUse.load() - before;
  }
  state.counters["peak_MB"] = static_cast<double>(peakAbove) / 1e6;
  state.counters["kept_MB"] = static_cast<double>(kept) / 1e6;
  state.counters["peak_per_text"] = static_cast<double>(peakAbove) / (2 * fileBytes);
  state.counters["peak_per_file"] = static_cast<double>(peakAbove) / fileBytes;
}
BENCHMARK(BM_ListMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- a MIJNPAT at its 16 MiB limit ---------------------------------------------------

// A work directory C:\Big whose MIJNPAT holds `bytes`; the main window starts
// on it (Dir0).
void StartOnIndexFile(benchmark::State& state, const QByteArray& bytes) {
  App();
  testing::TempPrefix prefix;
  prefix.WriteFile("c/windows/Vantrel32.ini", "[SETUP]\r\nFirst=1\r\nDir0=C:\\Big\r\n");
  prefix.WriteFile("c/Big/MIJNPAT", bytes);
  StartAndShow(state);
}

// 400,000 lines of 41 bytes, in no order (the list is sorted at the fill).
void BM_Start16MiBOf400000Lines(benchmark::State& state) {
  std::string bytes;
  bytes.reserve(16 << 20);
  char line[64];
  for (int i = 0; i < 400000; ++i) {
    const int n = static_cast<int>((i * 7919LL) % 400000);
    bytes += std::string_view(line, std::snprintf(line, sizeof line, "P%06dXXXXX*F**%06d*C:\\B*%06d.ecg*\r\n", n, n, n));
  }
  StartOnIndexFile(state, QByteArray::fromStdString(bytes));
}
BENCHMARK(BM_Start16MiBOf400000Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Start16MiBOfLineBreaks(benchmark::State& state) {
  StartOnIndexFile(state, QByteArray(16 << 20, '\n'));
}
BENCHMARK(BM_Start16MiBOfLineBreaks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
