// A program that saves progress and settings over and over, for store_kill_test, which
// ends it by signals and kills at random instants; or saves once, as the next start of
// the game would.
//
// Usage: store_writer loop|once
//   prints "saved" once the first round of saves is done.
#include <cstdio>
#include <cstring>

#include "Application.h"
#include "GameState.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "StoreWriterValues.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  Application app(argc, argv);
  const bool loop = argc > 1 && std::strcmp(argv[1], "loop") == 0;
  try {
    for (size_t round = 0;; ++round) {
      const StoreWriterRound& values = kStoreWriterRounds[round % std::size(kStoreWriterRounds)];
      WriteProgress(values.progress);
      GameState& g = Game();
      g.CharaName = QString::fromUtf8(values.name);
      g.MsgSpeed = values.speed;
      g.MsgType = values.type;
      g.MsgTimer = values.timer;
      g.SoundUse = values.sound;
      SaveSettings();
      if (round == 0) {
        std::puts("saved");
        std::fflush(stdout);
      }
      if (!loop) return 0;
    }
  } catch (const RuntimeError& error) {
    std::fprintf(stderr, "error %d: %s\n", error.number(), error.what());
    return 1;
  }
}
