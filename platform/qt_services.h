#pragma once
// Puts the Qt dialogs and the real printers in place as the process's
// default services. Every program calls it once after creating its
// application object; the layers below reach them through Dialogs() and
// Printers() without depending on the widget toolkit.

namespace vantrel {

void InstallQtPlatformServices();

}  // namespace vantrel
