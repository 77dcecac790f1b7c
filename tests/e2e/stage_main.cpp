// Plays the game window on its own, as the title screen would start it, so that the
// end-to-end tests reach a chapter without clicking through the title screen first.
//   MF_STAGE_MODE     new (new-game values) or replay (stored values, as the chapter
//                     select screen starts a chapter)
//   MF_STAGE_CHAPTER  the chapter to play
// When the game window has closed, "game window closed" goes to stdout and the program
// stays in its event loop until the test ends it.
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Application.h"
#include "Assets.h"
#include "Form1.h"
#include "GameState.h"
#include "Settings.h"

namespace {

// A small window of our own, so that the program still has one once the game window
// is gone; it stands in a corner, away from where the game window is centred.
constexpr int kHostWidth = 100;
constexpr int kHostHeight = 40;
constexpr int kHostLeft = 0;
constexpr int kHostTop = 0;

void SetUpGame() {
  Game().KeyColor = Rgb(255, 0, 128);
  const char* mode = std::getenv("MF_STAGE_MODE");
  if (mode && std::strcmp(mode, "replay") == 0) {
    LoadSettings();
    Game().ReplayMode = 1;
  } else {
    ResetSettings();
  }
  if (const char* chapter = std::getenv("MF_STAGE_CHAPTER")) {
    Game().CurChapter = static_cast<int16_t>(std::atoi(chapter));
  }
}

void ShowHostWindow() {
  auto* host = new QWidget;
  host->setWindowTitle(QStringLiteral("stage-host"));
  host->setGeometry(kHostLeft, kHostTop, kHostWidth, kHostHeight);
  host->show();
}

}  // namespace

int main(int argc, char** argv) {
  Application app(argc, argv);
  InitAssets();
  return app.Run([] {
    ShowHostWindow();
    SetUpGame();
    ShowNewModal<Form1>();
    std::puts("game window closed");
    std::fflush(stdout);
  });
}
