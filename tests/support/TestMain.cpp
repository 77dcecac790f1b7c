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
  // Sounds play on SDL's dummy device, which always opens, or on none at all where the run
  // asks for that (SDL_AUDIODRIVER=none). A driver named by the shell the tests are started
  // from (a sound server, running or not) would decide for them whether a device opens, and
  // once one has failed to open the program stays silent for the rest of the run.
  if (qgetenv("SDL_AUDIODRIVER") != "none") qputenv("SDL_AUDIODRIVER", "dummy");
  Application app(argc, argv);
  InitAssets();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
