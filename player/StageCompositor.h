#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class Surface;

// The hidden surfaces the roster's sprite pictures are loaded into, chara(0) .. chara(22).
constexpr size_t kCharaCount = 23;
using CharaSurfaces = std::array<std::unique_ptr<Surface>, kCharaCount>;

// The surfaces the stage is composed from. The picture on main is the only record of
// what stands on the stage: every slot command builds the new stage from it.
struct Stage {
  Surface& main;  // the visible stage
  Surface& back;  // the current background picture
  Surface& work;  // scratch: each composition is made here first, so no half-drawn frame is seen
  Surface& view;  // the current event picture
  CharaSurfaces& chara;  // the roster's sprite pictures
  int16_t& cgTransparent;
};

// Background n; -1 a black stage and 0 a white one, both leaving back as it is.
void ShowBackground(Stage& stage, int16_t n);
// Event picture n over the whole stage: opaque for n > 0, through the colour key for
// n < 0; 0 shows the bare background again.
void ShowEventPicture(Stage& stage, int16_t n);
// The sprite of code in slot 1, 2 or 3: mirrored for a negative code; 0 only erases the
// slot to the background.
void ShowSprite(Stage& stage, int16_t slot, int16_t code);
// A black stage.
void ClearStagePicture(Stage& stage);
// The comma-separated list of sprite codes: each entry's picture into chara.
void LoadSpriteRoster(Stage& stage, const QString& list);
