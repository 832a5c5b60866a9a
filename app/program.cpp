#include "app/program.h"

#include <QApplication>
#include <QDir>

#include "core/language.h"
#include "app/main_window.h"
#include "app/splash_form.h"
#include "core/startup_rules.h"

namespace vantrel {

int RunProgram(Build build, int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(BuildName(build));
  SelectStringTable(build);
  AppState state(build);
  QStringList args = app.arguments();
  if (!args.isEmpty()) args.removeFirst();
  state.Arguments = AnchorEcgArgument(args, QDir::currentPath());

  std::unique_ptr<TForm9> splash;
  if (args.isEmpty()) splash = ShowSplash(build);
  std::unique_ptr<TTERMINAL> window = StartMainWindow(state);
  if (splash) {
    splash->Hide();
    splash.reset();
  }
  // Closing the main window (the quit command or its close box) ends the run.
  QObject::connect(window.get(), &TForm::Closed, &app, &QCoreApplication::quit);
  return app.exec();
}

}  // namespace vantrel
