#include "platform/qt_services.h"

#include "platform/qt_dialogs.h"
#include "platform/qt_printers.h"

namespace vantrel {

void InstallQtPlatformServices() {
  static QtDialogService dialogs;
  // Never destroyed: its QPrinter objects must not outlive the application
  // object at exit.
  static QtPrinterService* printers = new QtPrinterService;
  SetDefaultDialogService(&dialogs);
  SetDefaultPrinterService(printers);
}

}  // namespace vantrel
