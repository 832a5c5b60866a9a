// parallel_window: the parallel-port recording window against the simulated
// parallel-port recorder, so the window can be tried without a printer port.
//
//   parallel_window [options]
//     --generation G   recorder generation 1 or 2 (default: the setting EcgType,
//                      1 when it names neither)
//     --file PATH      signal from a recording file (default: synthetic)
//     --battery V      generation 1's battery in volts (default 9)
//     --absent         no recorder answers
//
// The settings, work directory and index are those of $VANTREL_PREFIX (else
// ~/.local/share/vantrel), as the programs use them; what is recorded is stored
// and indexed there like any recording.

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QStringList>

#include "acquisition/par_opname_form.h"
#include "platform/errors.h"
#include "platform/qt_services.h"
#include "platform/screen.h"
#include "core/settings.h"
#include "tests/support/parallel_recorder_simulator.h"

using namespace vantrel;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: parallel_window [--generation 1|2] [--file recording.ecg] [--battery VOLTS] [--absent]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtPlatformServices();

  int generation = 0;
  QString file;
  ParallelRecorderOptions options;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    bool ok = true;
    if (a == "--absent") {
      options.absent = true;
    } else if (i + 1 < args.size() && a == "--generation") {
      generation = args[++i].toInt(&ok);
      ok = ok && (generation == 1 || generation == 2);
    } else if (i + 1 < args.size() && a == "--file") {
      file = args[++i];
    } else if (i + 1 < args.size() && a == "--battery") {
      options.batteryVolts = args[++i].toDouble(&ok);
    } else {
      ok = false;
    }
    if (!ok) return Usage();
  }

  AppState state(Build::Vantrel16);
  LoadSettings(state, -1);
  if (generation == 0) generation = state.settings.EcgType == 2 ? 2 : 1;
  state.settings.EcgType = generation;
  options.generation = generation;
  PrepareNewParallelRecording(state);

  try {
    std::shared_ptr<const RecorderSampleSource> source;
    if (file.isEmpty()) source = std::make_shared<SyntheticRecorderSource>();
    else source = std::make_shared<RecordingRecorderSource>(file);
    SetParallelPortOpener([source, options](int) -> std::unique_ptr<ParallelPort> {
      return std::make_unique<SimulatedParallelRecorder>(source, options);
    });
    TParOpnameForm form(state);
    form.SetBounds(0, 0, ScreenWidth(), ScreenHeight());
    form.ShowModal();
  } catch (const PlatformError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
    return 1;
  }
  std::printf("%s\n", qPrintable(state.DialogCancelled && !state.MonModeActive ? QStringLiteral("nothing recorded")
                                                                                 : state.CurrentEcgFile));
  return 0;
}
