#include "SpriteRoster.h"

#include <algorithm>
#include <array>

#include "GameState.h"
#include "Numbers.h"

namespace {

struct SpriteRange {
  int16_t first;
  const char* prefix;
};

// Highest first: the first range whose start the code reaches names it.
constexpr std::array<SpriteRange, 4> kRanges{{
    {300, "qe"},
    {200, "qd"},
    {100, "qc"},
    {40, "qb"},
}};

}  // namespace

QString SpriteFileName(int16_t code) {
  for (const SpriteRange& range : kRanges) {
    if (code >= range.first) {
      return QLatin1String(range.prefix) + AtLeastTwoDigits(Sub16(code, range.first));
    }
  }
  return QStringLiteral("qa") + AtLeastTwoDigits(code);
}

int16_t SpriteSlotOf(int16_t code) {
  const GameState& g = Game();
  // SpriteMax can exceed the roster only in the moment before a too-long list raises its
  // error; the search never reads past the last entry.
  const int16_t last = std::min<int16_t>(g.SpriteMax, GameState::kSpriteIdCount - 1);
  for (int16_t i = 0; i <= last; ++i) {
    if (g.SpriteIds[static_cast<size_t>(i)] == code) return i;
  }
  return Add16(g.SpriteMax, 1);
}
