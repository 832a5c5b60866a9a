#include "app/program.h"

#include <QApplication>
#include <QDir>

#include "app/splash_form.h"
#include "core/language.h"
#include "core/startup_rules.h"
#include "platform/qt_services.h"

namespace vantrel {

int RunProgram(const ProgramDefinition& program, int argc, char** argv) {
  const Build build = program.build;
  QApplication app(argc, argv);
  InstallQtPlatformServices();
  app.setApplicationName(BuildName(build));
  SelectStringTable(build);
  AppState state(build);
  InstallProgramWindows(state, program);
  QStringList args = app.arguments();
  if (!args.isEmpty()) args.removeFirst();
  state.Arguments = AnchorEcgArgument(args, QDir::currentPath());

  std::unique_ptr<TForm9> splash;
  if (args.isEmpty()) splash = ShowSplash(build);
  std::unique_ptr<TForm> window = program.startMainWindow(state);
  if (splash) {
    splash->Hide();
    splash.reset();
  }
  // Closing the main window (the quit command or its close box) ends the run.
  QObject::connect(window.get(), &TForm::Closed, &app, &QCoreApplication::quit);
  return app.exec();
}

}  // namespace vantrel
