#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "platform/qt_services.h"

// Every test binary runs with an offscreen Qt application so windows can be
// created, shown and drawn without a display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  vantrel::InstallQtPlatformServices();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
