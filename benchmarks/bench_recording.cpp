// The recording window's timer tick at full-HD size. A tick must end well
// inside its 250 ms interval (the recorder's stream waits in the port's
// buffer meanwhile), so the figures that matter are the tick's own work:
// decoding one block, drawing its ten slices, and after a record the
// averaging and the record written.
//
// BM_TickSession: the session and the drawing on a 1920 x 1080 image, the
// frames from memory. BM_TickWindow: the whole window at 1920 x 1080 with a
// simulated recorder on a pseudo-terminal, Timer1's handler called as the
// timer would (message pump and repaint included).

#include <memory>
#include <vector>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "acquisition/live_traces.h"
#include "acquisition/opname_form.h"
#include "acquisition/recording_session.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/serial_port.h"
#include "core/settings.h"
#include "tests/support/recorder_simulator.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_prefix.h"
#include "benchmarks/qt_benchmark_main.h"

namespace vantrel {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

class DrawingSink : public FrameSink {
 public:
  DrawingSink(ImageCanvas& canvas, AppState& state, const RecordingSession& session)
      : canvas_(canvas), state_(state), session_(session) {}
  void FrameDecoded(int index) override {
    if (index < 30 || index % 30 != 0) return;
    LiveTraceSettings s;
    s.ecgType = state_.settings.EcgType;
    s.screenHeight = kHeight;
    s.shownTriple = session_.ShownTriple();
    DrawLiveSlice(canvas_, state_.LeadBuffers, index, s);
  }

 private:
  ImageCanvas& canvas_;
  AppState& state_;
  const RecordingSession& session_;
};

// range(0): generation; range(1): 0 preview (nine traces), 1 exercise with a
// triple (every tenth tick averages and writes a record).
void BM_TickSession(benchmark::State& st) {
  const int gen = static_cast<int>(st.range(0));
  const bool exercise = st.range(1) != 0;
  testing::TempPrefix prefix;
  MakeFolders(prefix.Path() + "/c/data");
  auto state = std::make_unique<AppState>();
  state->settings.EcgType = gen;
  state->settings.WorkDir = "C:\\DATA";
  ImageCanvas canvas(kWidth, kHeight);
  RecordingSession session(*state);
  DrawingSink sink(canvas, *state, session);
  session.sink = &sink;
  session.screenHeight = kHeight;
  RecorderSimulatorOptions o;
  o.generation = gen;
  RecorderStream stream(std::make_shared<SyntheticRecorderSource>(), o);
  auto port = std::make_unique<ByteSource>(stream.NextFrames(4000));
  ByteSource* source = port.get();
  session.Begin();
  session.AttachPort(std::move(port));
  if (exercise) {
    session.ChooseMode(RecordingMode::Mon);
    session.ChooseTriple(2);
  }
  TickInputs inputs;
  inputs.entries.workload = "100";
  const size_t block = static_cast<size_t>(BlockSamples(gen) + 1) * FrameBytes(gen);
  int64_t records = 0;
  for (auto _ : st) {
    if (source->Remaining() < 2 * block) {
      st.PauseTiming();
      source->Push(stream.NextFrames(3000));
      st.ResumeTiming();
    }
    const TickOutcome out = session.Tick(inputs);
    if (out.recordWritten) ++records;
    benchmark::DoNotOptimize(out);
  }
  st.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_TickSession)->Args({0, 0})->Args({1, 0})->Args({2, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The slowest tick of all: the one that completes an exercise record.
void BM_ExerciseRecordTick(benchmark::State& st) {
  testing::TempPrefix prefix;
  MakeFolders(prefix.Path() + "/c/data");
  auto state = std::make_unique<AppState>();
  state->settings.EcgType = 1;
  state->settings.WorkDir = "C:\\DATA";
  ImageCanvas canvas(kWidth, kHeight);
  RecordingSession session(*state);
  DrawingSink sink(canvas, *state, session);
  session.sink = &sink;
  RecorderSimulatorOptions o;
  RecorderStream stream(std::make_shared<SyntheticRecorderSource>(), o);
  auto port = std::make_unique<ByteSource>();
  ByteSource* source = port.get();
  session.Begin();
  session.AttachPort(std::move(port));
  session.ChooseMode(RecordingMode::Mon);
  session.ChooseTriple(2);
  TickInputs inputs;
  LiveTraceSettings drawing;
  drawing.screenHeight = kHeight;
  for (auto _ : st) {
    st.PauseTiming();
    source->Push(stream.NextFrames(3001));
    for (int b = 0; b < 9; ++b) session.Tick(inputs);
    st.ResumeTiming();
    const TickOutcome out = session.Tick(inputs);
    DrawAverageBeats(canvas, state->AverageBeats, out.detectedRate, drawing);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ExerciseRecordTick)->Unit(benchmark::kMillisecond);

// The whole window. range(0): 0 preview, 1 exercise.
void BM_TickWindow(benchmark::State& st) {
  testing::TempPrefix prefix;
  MakeFolders(prefix.Path() + "/c/data");
  ScopedScriptedDialogs dialogs;
  SetScreenSizeForTests(kWidth, kHeight);
  auto state = std::make_unique<AppState>();
  state->settings.EcgType = 1;
  state->settings.WorkDir = "C:\\DATA";
  RecorderSimulatorOptions o;
  RecorderSimulator sim(std::make_shared<SyntheticRecorderSource>(), o);
  sim.Start();
  WriteSetting(kKeyComportDriver, sim.SlaveDevicePath());
  {
    TOpnameForm form(*state);
    LocaliseOpnameForm(form, *state);
    form.Show();
    if (st.range(0) == 1) {
      form.RadioGroup1->SetItemIndex(1);
      form.RadioGroup2->SetItemIndex(2);
    }
    for (auto _ : st) form.Timer1->Fire();
    form.CloseSpeedButtonClick();
  }
  ResetScreenSize();
}
BENCHMARK(BM_TickWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
}  // namespace vantrel

int main(int argc, char** argv) { return vantrel::bench::RunWithQtApplication<QApplication>(argc, argv); }
