#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "Gdi.h"

// The story's first and last chapters.
constexpr int16_t kPrologue = 0;
constexpr int16_t kEpilogue = 5;

// The process-wide game state every window reads and writes. It lives for the whole
// run and starts out zero or empty; the title screen's load fills it.
struct GameState {
  static constexpr int kSpriteIdCount = 21;  // roster entries 0..20

  int16_t CurChapter = 0;  // 0 prologue, 1..4, 5 epilogue; on the title screen the stored progress
  QString CharaName;       // replaces every "＠" in messages
  int16_t MsgSpeed = 0;    // 0 fast, 1 normal, 2 slow, 3 instant
  int16_t MsgType = 0;     // 0 manual advance, 1 automatic advance
  int16_t MsgTimer = 0;    // seconds before automatic advance
  int16_t SoundUse = 0;    // 1 sound effects on, 0 off
  int16_t ReplayMode = 0;  // 1 after a start from chapter select
  std::array<int16_t, kSpriteIdCount> SpriteIds{};  // sprite codes of the roster, without sign
  int16_t SpriteMax = 0;  // index of the roster's last entry, -1 after an empty roster
  ColorRef KeyColor = 0;  // the colour the blitter leaves transparent
};

GameState& Game();
