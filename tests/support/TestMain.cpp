// The main of every headless test: the program's application object, with its fonts,
// over a settings store in a temporary folder so that no test touches the user's own.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Application.h"
#include "Assets.h"

int main(int argc, char** argv) {
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  InitAssets();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
