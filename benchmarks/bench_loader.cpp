// The two readers of recording files: the main window's loader runs before
// almost every command, the paging reader once per record when the viewer
// pages or a layout walks a long exercise recording.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QFile>

#include "platform/files.h"
#include "core/recording_check.h"
#include "core/recording_index.h"
#include "core/recording_loader.h"
#include "tests/support/recording_writer.h"
#include "tests/support/synthetic_ecg.h"
#include "tests/support/temp_prefix.h"

namespace vantrel {
namespace {

// A 12-record exercise recording and a multilingual file in C:\Data.
struct Recordings {
  Recordings() {
    fixtures::SyntheticEcgParams params;
    params.heartRate = 72;
    params.noiseAmplitude = 4;
    const auto record = fixtures::MakeRecord(fixtures::GenerateSyntheticEcg(params));
    const QString dir = prefix.Drive('c') + "/Data";
    MakeFolders(dir);
    fixtures::WriteRecordingFile(dir + "/long.ecg", std::vector<EcgRecordData>(12, record));
    fixtures::WriteMultilingualRecordingFile(dir + "/multi.ecg", record,
                                             {record.Text, record.Text, record.Text, record.Text});
  }
  testing::TempPrefix prefix;
};

// Without and with the check the main window's commands make: whether the
// file still holds the recording its row shows (RowCheck::ShownRecording).
void BM_LoadSelectedRecording(benchmark::State& st, const char* file, int recordIndex, RowCheck check) {
  Recordings files;
  AppState state;
  state.EcgIndexList = {ComposeIndexLine(fixtures::MakeTextBlock(), "C:\\Data", file)};
  for (auto _ : st) {
    state.RecordIndex = recordIndex;
    benchmark::DoNotOptimize(LoadSelectedRecording(state, 1, check));
  }
}
BENCHMARK_CAPTURE(BM_LoadSelectedRecording, record5, "long.ecg", 5, RowCheck::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSelectedRecording, record5_row_checked, "long.ecg", 5, RowCheck::ShownRecording)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSelectedRecording, multilingual, "multi.ecg", 0, RowCheck::None)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadSelectedRecording, multilingual_row_checked, "multi.ecg", 0, RowCheck::ShownRecording)
    ->Unit(benchmark::kMicrosecond);

void BM_LoadEcgRecord(benchmark::State& st) {
  Recordings files;
  AppState state;
  state.currentDir.Set("C:\\Data");
  state.CurrentEcgFile = "long.ecg";
  int k = 0;
  for (auto _ : st) {
    state.RecordIndex = k;
    benchmark::DoNotOptimize(LoadEcgRecord(state));
    k = (k + 1) % 12;
  }
}
BENCHMARK(BM_LoadEcgRecord)->Unit(benchmark::kMicrosecond);

// The check a viewer's command makes before it prints or stores what it
// read (CheckLoadedRecordingUnchanged): the file at the version read costs a
// status call; one whose status changed without another recording in it
// (access times put back by a backup) is read and compared again, record and
// patient. Medians of 5 repetitions, three rounds: unchanged 1.8 to 1.9 us,
// touched 10.8 to 13.7 us, against a command's load of 30 to 34 us
// (BM_LoadSelectedRecording: 30.4 to 34.7 us for the four cases before the
// check compared what the file holds, 30.0 to 34.4 us after, alternating
// rounds on this machine: no difference the noise shows).
void BM_CheckLoadedRecording(benchmark::State& st, bool touched) {
  Recordings files;
  AppState state;
  const QString path = files.prefix.Drive('c') + "/Data/long.ecg";
  LoadRecordingFile(state, path);
  if (touched) {
    // The same times put back: only the status change time moves.
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::usleep(20000);
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
  }
  for (auto _ : st) CheckLoadedRecordingUnchanged(state);
}
BENCHMARK_CAPTURE(BM_CheckLoadedRecording, unchanged, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckLoadedRecording, touched, true)->Unit(benchmark::kMicrosecond);

void BM_DeriveLeads(benchmark::State& st) {
  AppState state;
  ChannelsToLeadBuffers(fixtures::GenerateSyntheticEcg().channels, state.LeadBuffers);
  for (auto _ : st) {
    DeriveLeads(state.LeadBuffers, LeadIIIFallback::PreviousSample);
    benchmark::DoNotOptimize(state.LeadBuffers[kLeadAVF].data());
  }
}
BENCHMARK(BM_DeriveLeads)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantrel

BENCHMARK_MAIN();
