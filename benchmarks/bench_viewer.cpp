// One full repaint of the viewer's 3 × 4 overview at 1920 × 1080 into an
// image: grid, labels, twelve filtered and baseline-corrected traces drawn
// twice. Paging repaints once per page, so this is what a page turn costs
// (plus reading one record from the file).

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "display/view_drawing.h"
#include "platform/canvas.h"
#include "core/app_state.h"
#include "core/ecg_record_format.h"
#include "tests/support/synthetic_ecg.h"
#include "benchmarks/qt_benchmark_main.h"

namespace {

using namespace vantrel;

void LoadSynthetic(AppState& state) {
  fixtures::SyntheticEcgParams params;
  params.heartRate = 72;
  params.noiseAmplitude = 6;
  const fixtures::SyntheticEcg ecg = fixtures::GenerateSyntheticEcg(params);
  ChannelsToLeadBuffers(ecg.channels, state.LeadBuffers);
  state.CompareLeadBuffers = state.LeadBuffers;
}

void RepaintOverview(benchmark::State& bench, int timeBase, bool compare) {
  AppState state;
  LoadSynthetic(state);
  state.ViewMode = kViewOverview;
  ViewOptions options;
  options.timeBase = timeBase;
  options.compare = compare;
  ImageCanvas canvas(1920, 1080);
  for (auto _ : bench) {
    DrawView(canvas, state, options);
    benchmark::DoNotOptimize(canvas.Pixel(960, 540));
  }
}

void BM_OverviewRepaint1920x1080(benchmark::State& bench) { RepaintOverview(bench, 10, false); }
void BM_OverviewRepaintSixSecondGrid(benchmark::State& bench) { RepaintOverview(bench, 6, false); }
void BM_OverviewRepaintWithComparison(benchmark::State& bench) { RepaintOverview(bench, 10, true); }

void BM_SingleLeadRepaint1920x1080(benchmark::State& bench) {
  AppState state;
  LoadSynthetic(state);
  state.ViewMode = 2;
  ViewOptions options;
  ImageCanvas canvas(1920, 1080);
  for (auto _ : bench) {
    DrawView(canvas, state, options);
    benchmark::DoNotOptimize(canvas.Pixel(960, 540));
  }
}

}  // namespace

BENCHMARK(BM_OverviewRepaint1920x1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewRepaintSixSecondGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewRepaintWithComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SingleLeadRepaint1920x1080)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vantrel::bench::RunWithQtApplication<QGuiApplication>(argc, argv); }
