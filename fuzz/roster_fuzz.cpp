// A sprite roster: the list of a roster command loaded onto the stage, then each of its
// first codes shown in the three slots in turn, plain and mirrored. Each showing composes
// the whole stage, so only the first few are shown, to keep the runs fast.
#include <QStringList>
#include <cstdint>

#include "FuzzStage.h"
#include "FuzzSupport.h"
#include "GameState.h"
#include "Numbers.h"
#include "SpriteRoster.h"
#include "StageCompositor.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheStage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetGameForFuzzing();
  const QString list = QString::fromLatin1(InputBytes(data, size));
  TryStep([&] { LoadSpriteRoster(TheStage().stage, list); });
  constexpr qsizetype kCodesShown = 4;
  int16_t slot = 1;
  for (const QString& item : list.split(u',').mid(0, kCodesShown)) {
    TryStep([&] {
      const int16_t code = ToInt16(item);
      SpriteFileName(code);
      SpriteSlotOf(code);
      ShowSprite(TheStage().stage, slot, code);
      ShowSprite(TheStage().stage, slot, Neg16(code));
    });
    slot = static_cast<int16_t>(slot % 3 + 1);
  }
  return 0;
}
