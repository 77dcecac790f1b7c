#pragma once

// The stage: every picture on it is composed and copied as one 600 x 400 block; the
// window shows the top 396 rows of it. Three character slots of 200 pixels side by side.
constexpr int kStageWidth = 600;
constexpr int kStageHeight = 400;
constexpr int kStageVisibleHeight = 396;
constexpr int kSlotWidth = 200;
constexpr int kSpriteHeight = 400;

// Left edge of slot 1, 2 or 3.
constexpr int SlotLeft(int slot) {
  return (slot - 1) * kSlotWidth;
}
