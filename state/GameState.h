#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "Gdi.h"

// The story's first and last chapters.
constexpr int16_t kPrologue = 0;
constexpr int16_t kEpilogue = 5;

// The coded values of the game state, each the number the settings store keeps. The
// fields stay plain numbers: a hand-edited store can hold any other, and the game treats
// those as it always has.
struct TypingSpeed {
  enum : int16_t { kFast = 0, kNormal = 1, kSlow = 2, kInstant = 3 };
};
struct Advance {
  enum : int16_t { kManual = 0, kAutomatic = 1 };
};
struct SoundEffects {
  enum : int16_t { kOff = 0, kOn = 1 };
};
struct StartedFrom {
  enum : int16_t { kTitle = 0, kChapterSelect = 1 };
};

// The colour that pictures shown through the key leave transparent.
constexpr ColorRef kKeyColor = Rgb(255, 0, 128);

// The process-wide game state every window reads and writes. It lives for the whole
// run and starts out zero or empty; the title screen's load fills it.
struct GameState {
  static constexpr int kSpriteIdCount = 21;  // roster entries 0..20

  int16_t CurChapter = 0;  // 0 prologue, 1..4, 5 epilogue; on the title screen the stored progress
  QString CharaName;       // replaces every "＠" in messages
  int16_t MsgSpeed = 0;    // a TypingSpeed
  int16_t MsgType = 0;     // an Advance
  int16_t MsgTimer = 0;    // seconds before automatic advance
  int16_t SoundUse = 0;    // SoundEffects
  int16_t ReplayMode = 0;  // where the chapter was started from: StartedFrom
  std::array<int16_t, kSpriteIdCount> SpriteIds{};  // sprite codes of the roster, without sign
  int16_t SpriteMax = 0;  // index of the roster's last entry, -1 after an empty roster
  ColorRef KeyColor = 0;  // the colour the blitter leaves transparent
  // Not stored: the game window shows fullscreen for the rest of the run once chosen
  // (F11 or the command line).
  bool FullScreen = false;
};

GameState& Game();
