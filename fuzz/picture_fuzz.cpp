// A picture file through picture loading and the three ways the stage draws a picture:
// copied whole (a background, an opaque event picture), drawn through the colour key
// over the stage (a see-through event picture) and drawn at its own size, plain and
// mirrored (a sprite). The same bytes stand for each of those files.
#include <cstdint>

#include "FuzzStage.h"
#include "FuzzSupport.h"
#include "GameState.h"
#include "Picture.h"
#include "StageCompositor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheStage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetGameForFuzzing();
  const QByteArray bytes = InputBytes(data, size);
  for (const char* name : {"story/img/back09", "story/img/cibent09", "story/img/qa09"}) {
    WriteScratchFile(QLatin1String(name), bytes);
  }
  Stage& s = TheStage().stage;
  TryStep([&] { ShowBackground(s, 9); });
  TryStep([&] { ShowEventPicture(s, 9); });
  TryStep([&] { ShowEventPicture(s, -9); });
  TryStep([&] { LoadSpriteRoster(s, QStringLiteral("9")); });
  TryStep([&] { ShowSprite(s, 1, 9); });
  TryStep([&] { ShowSprite(s, 3, -9); });
  return 0;
}
