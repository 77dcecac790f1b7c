#include "DrawEffect.h"

#include "GameState.h"
#include "KeyedSteps.h"

namespace {

using KeyedBitmapDraw = void (*)(HDC, int32_t, int32_t, int32_t, int32_t, const Picture&, ColorRef);

// The picture keyed in one pass, over ground's pixels of its block when there is a ground
// (as copying the block from ground first would give), else over destination's: false,
// drawing nothing, where the one pass cannot draw (a monochrome destination). A picture held
// as runs of its colour indexes is drawn from them, without making its 32-bit pixels.
bool DrawKeyedBitmapOver(HDC destination, HDC ground, int32_t x, int32_t y, int32_t width,
                         int32_t height, const Picture& picture, ColorRef key) {
  const raster::IndexRuns* runs = picture.Runs().get();
  return runs != nullptr
             ? KeyedBltRuns(destination, x, y, width, height, *runs, key, ground)
             : KeyedBlt(destination, x, y, width, height, picture.Bitmap(), key, ground);
}

// The one pass where it can draw, the steps otherwise.
void DrawKeyedBitmapInOnePass(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                              const Picture& picture, ColorRef key) {
  if (!DrawKeyedBitmapOver(destination, nullptr, x, y, width, height, picture, key)) {
    DrawKeyedBitmapByTheSteps(destination, x, y, width, height, picture.Bitmap(), key);
  }
}

// The block a bitmap picture is drawn into: width x height when both are positive, else its
// own size.
QRect KeyedBlockOf(int32_t x, int32_t y, int32_t width, int32_t height, const Picture& picture) {
  if (width > 0 && height > 0) return QRect(x, y, width, height);
  return QRect(x, y, picture.Width(), picture.Height());
}

void DrawKeyedBitmapStepByStep(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                               const Picture& picture, ColorRef key) {
  DrawKeyedBitmapByTheSteps(destination, x, y, width, height, picture.Bitmap(), key);
}

// An icon carries its own transparency; a negative width does not mirror it.
void DrawIcon(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HICON icon) {
  if (width > 0 && height > 0) {
    HICON sized = CopyImage(icon, IMAGE_ICON, width, height, LR_COPYFROMRESOURCE | LR_VGACOLOR);
    DrawStateA(destination, nullptr, nullptr, sized, 0, x, y, 0, 0, DST_ICON);
    DestroyIcon(sized);
  } else {
    DrawStateA(destination, nullptr, nullptr, icon, 0, x, y, 0, 0, DST_ICON);
  }
}

// The colour key as a plain RGB colour: every draw translates it first, before it looks at
// the picture's kind.
ColorRef TranslatedKey() {
  ColorRef key = kBlack;
  OleTranslateColor(Game().KeyColor, nullptr, &key);
  return key;
}

void DrawWith(KeyedBitmapDraw drawKeyedBitmap, ColorRef key, HDC destination, int32_t x, int32_t y,
              int32_t width, int32_t height, const Picture& picture) {
  switch (picture.Type()) {
    case PictureKind::Bitmap:
      drawKeyedBitmap(destination, x, y, width, height, picture, key);
      break;
    case PictureKind::Icon:
      DrawIcon(destination, x, y, width, height, picture.Icon());
      break;
    case PictureKind::None:
    case PictureKind::Metafile:
      break;
  }
}

}  // namespace

void DrawTransparent(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                     const Picture& picture) {
  DrawWith(DrawKeyedBitmapInOnePass, TranslatedKey(), destination, x, y, width, height, picture);
}

void DrawTransparentByTheSteps(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                               const Picture& picture) {
  DrawWith(DrawKeyedBitmapStepByStep, TranslatedKey(), destination, x, y, width, height, picture);
}

void DrawTransparentOnto(HDC destination, HDC ground, const QRect& area, int32_t x, int32_t y,
                         int32_t width, int32_t height, const Picture& picture) {
  // The copy is only what the draw reads: where the block covers just the copied area, each
  // pixel is read from the ground and keyed in one pass, and never copied first.
  const ColorRef key = TranslatedKey();
  const bool oneBlock =
      picture.Type() == PictureKind::Bitmap && KeyedBlockOf(x, y, width, height, picture) == area;
  if (oneBlock && DrawKeyedBitmapOver(destination, ground, x, y, width, height, picture, key)) {
    return;
  }
  BitBlt(destination, area.x(), area.y(), area.width(), area.height(), ground, area.x(), area.y(),
         SRCCOPY);
  DrawWith(DrawKeyedBitmapInOnePass, key, destination, x, y, width, height, picture);
}
