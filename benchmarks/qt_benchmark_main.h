#pragma once

// The main of a benchmark program that needs a Qt application (fonts,
// printers, widgets): BENCHMARK_MAIN with the application around it, on the
// offscreen platform unless another one is asked for.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

namespace vantrel::bench {

template <typename Application>
int RunWithQtApplication(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vantrel::bench
