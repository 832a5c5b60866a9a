#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "analysis/conclusion_protocol.h"
#include "app/splash_form.h"
#include "core/language.h"
#include "core/settings.h"
#include "core/startup_rules.h"
#include "platform/atomic_write.h"
#include "platform/errors.h"
#include "platform/form.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/qt_services.h"

namespace vantrel {

void PrepareFirstStart() {
  const QString settingsFile = IniFile(QLatin1String(kSettingsFileName)).FileName();
  const QFileInfo info(settingsFile);
  if (info.exists() || info.isSymLink()) return;
  try {
    if (!EnsureFolder(WindowsDirectory()).isEmpty()) AtomicWriteFile(settingsFile, QByteArray());
  } catch (const PlatformError&) {
    // The next write of a setting reports a settings file that cannot be
    // made; this start still installs the examples.
  }
  InstallDefaultConclusionProtocols();
}

int RunUntilMainWindowCloses(TForm& mainWindow) {
  if (!mainWindow.Visible()) return 0;
  // Closing the main window (the quit command or its close box) ends the run.
  QObject::connect(&mainWindow, &TForm::Closed, qApp, &QCoreApplication::quit);
  return QCoreApplication::exec();
}

int RunProgram(const ProgramDefinition& program, int argc, char** argv) {
  const Build build = program.build;
  QApplication app(argc, argv);
  InstallQtPlatformServices();
  app.setApplicationName(BuildName(build));
  SelectStringTable(build);
  AppState state(build);
  PrepareFirstStart();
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
  return RunUntilMainWindowCloses(*window);
}

}  // namespace vantrel
