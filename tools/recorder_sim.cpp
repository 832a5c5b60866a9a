// recorder_sim: a simulated recorder on a pseudo-terminal, linked as a COM
// port of the programs, so a recording can be made without hardware.
//
//   recorder_sim [options]
//     --generation G      recorder generation (EcgType) 0, 1 or 2 (default 1)
//     --com N             link as <prefix>/dosdevices/comN (default 1)
//     --file PATH         signal from a recording file (default: synthetic)
//     --fps F             frames a second (default 225 for generation 0, else
//                         300, as the recorder sends them; 0: as fast as read)
//     --junk FRAME:BYTES  junk bytes before frame FRAME (repeatable)
//     --unplug-after S    unplug after S seconds and end
//
// The prefix is $VANTREL_PREFIX, else ~/.local/share/vantrel. The recorder
// streams from the start, as one switched on before the program opens its
// port. Ctrl-C ends the simulator and removes its link.

#include <signal.h>

#include <cstdio>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/serial_port.h"
#include "tests/support/recorder_simulator.h"

using namespace vantrel;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: recorder_sim [--generation 0|1|2] [--com N] [--file recording.ecg] [--fps F]\n"
               "                    [--junk FRAME:BYTES]... [--unplug-after SECONDS]\n");
  return 2;
}

bool ToInt(const QString& text, int& value, int min, int max) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < min || v > max) return false;
  value = v;
  return true;
}

void Print(const QString& text) { std::printf("%s\n", qPrintable(text)); }

// Waits for Ctrl-C (or a termination request), at most `seconds` when above
// 0. True when a signal ended the wait.
bool WaitForSignal(const sigset_t& endSignals, int seconds) {
  if (seconds <= 0) {
    int signal = 0;
    sigwait(&endSignals, &signal);
    return true;
  }
  timespec timeout{seconds, 0};
  return sigtimedwait(&endSignals, nullptr, &timeout) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  int generation = 1, com = 1, fps = -1, unplugAfter = 0;
  QString file;
  std::vector<RecorderFault> faults;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
    bool ok = i + 1 < argc;
    if (a == "--generation") {
      ok = ok && ToInt(value, generation, 0, 2);
    } else if (a == "--com") {
      ok = ok && ToInt(value, com, 1, 20);
    } else if (a == "--file") {
      file = value;
    } else if (a == "--fps") {
      ok = ok && ToInt(value, fps, 0, 100000);
    } else if (a == "--unplug-after") {
      ok = ok && ToInt(value, unplugAfter, 1, 86400);
    } else if (a == "--junk") {
      const QStringList parts = value.split(':');
      int frame = 0, bytes = 0;
      ok = ok && parts.size() == 2 && ToInt(parts[0], frame, 0, 1 << 30) && ToInt(parts[1], bytes, 1, 100000);
      if (ok) faults.push_back({RecorderFault::Junk, frame, bytes});
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "recorder_sim: bad option %s\n", argv[i]);
      return Usage();
    }
    ++i;
  }

  // Ctrl-C is taken by sigwait below; blocked before the simulator's thread
  // starts, so that thread never receives it.
  sigset_t endSignals;
  sigemptyset(&endSignals);
  sigaddset(&endSignals, SIGINT);
  sigaddset(&endSignals, SIGTERM);
  sigaddset(&endSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

  std::shared_ptr<RecorderSampleSource> source;
  try {
    if (file.isEmpty()) {
      source = std::make_shared<SyntheticRecorderSource>();
    } else {
      source = std::make_shared<RecordingRecorderSource>(file);
    }
  } catch (const PlatformError& e) {
    std::fprintf(stderr, "recorder_sim: %s\n", qPrintable(e.Message()));
    return 1;
  }

  RecorderSimulatorOptions options;
  options.generation = generation;
  options.framesPerSecond = fps >= 0 ? fps : (generation == 0 ? 225 : 300);
  options.faults = faults;
  options.startOnPortOpen = false;
  RecorderSimulator sim(source, options);

  const QString link = ComLinkPath(com);
  const QFileInfo existing(link);
  if (existing.exists() && !existing.isSymLink()) {
    std::fprintf(stderr, "recorder_sim: %s exists and is not a link; left alone\n", qPrintable(link));
    return 1;
  }
  if (!MakeFolders(QFileInfo(link).absolutePath())) {
    std::fprintf(stderr, "recorder_sim: cannot create %s\n", qPrintable(QFileInfo(link).absolutePath()));
    return 1;
  }
  try {
    sim.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "recorder_sim: %s\n", e.what());
    return 1;
  }
  if (existing.isSymLink()) {
    Print(QStringLiteral("Replacing the old link %1 (to %2)").arg(link, existing.symLinkTarget()));
    QFile::remove(link);
  }
  if (!QFile::link(sim.SlaveDevicePath(), link)) {
    std::fprintf(stderr, "recorder_sim: cannot create the link %s\n", qPrintable(link));
    return 1;
  }

  Print(QStringLiteral("Recorder generation %1 on %2, signal: %3, %4")
            .arg(generation)
            .arg(sim.SlaveDevicePath(), file.isEmpty() ? QStringLiteral("synthetic") : file,
                 options.framesPerSecond > 0 ? QStringLiteral("%1 frames a second").arg(options.framesPerSecond)
                                             : QStringLiteral("as fast as the port reads")));
  for (const RecorderFault& f : faults) Print(QStringLiteral("Junk: %1 bytes before frame %2").arg(f.bytes).arg(f.frame));
  Print(QStringLiteral("Linked %1 -> %2").arg(link, sim.SlaveDevicePath()));
  Print(QStringLiteral("In the programs: recorder generation %1 and port COM%2 (setup window), "
                       "or ComportDriver=COM%2 in section SETUP of Vantrel32.ini.")
            .arg(generation)
            .arg(com));
  if (unplugAfter > 0) Print(QStringLiteral("Unplugging after %1 s.").arg(unplugAfter));
  Print(QStringLiteral("Ctrl-C ends."));
  std::fflush(stdout);

  const bool signalled = WaitForSignal(endSignals, unplugAfter);
  sim.Stop();
  if (!signalled) Print(QStringLiteral("Unplugged."));
  Print(QStringLiteral("Sent %1 bytes; the host sent %2.").arg(sim.BytesSent()).arg(sim.Commands().size()));
  // Another simulator may have taken the name meanwhile: only our own link goes.
  if (QFileInfo(link).symLinkTarget() == sim.SlaveDevicePath() && QFile::remove(link))
    Print(QStringLiteral("Removed %1.").arg(link));
  return 0;
}
