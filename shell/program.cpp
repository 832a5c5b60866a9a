#include "shell/program.h"

#include <QApplication>

namespace vantrel {

int RunProgram(Build build, int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(BuildName(build));
  AppState state(build);
  QStringList args = app.arguments();
  if (!args.isEmpty()) args.removeFirst();
  state.Arguments = args;
  // The main window arrives with the start-up code; until then the program
  // has nothing to show.
  return 0;
}

}  // namespace vantrel
