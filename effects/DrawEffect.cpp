#include "DrawEffect.h"

#include "GameState.h"
#include "KeyedSteps.h"

namespace {

using KeyedBitmapDraw = void (*)(HDC, int32_t, int32_t, int32_t, int32_t, const Picture&, ColorRef);

// The one pass where it can draw, the steps otherwise (a monochrome destination). A picture
// held as runs of its colour indexes is drawn from them, without making its 32-bit pixels.
void DrawKeyedBitmapInOnePass(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                              const Picture& picture, ColorRef key) {
  const raster::IndexRuns* runs = picture.Runs().get();
  const bool drawn = runs != nullptr
                         ? KeyedBltRuns(destination, x, y, width, height, *runs, key)
                         : KeyedBlt(destination, x, y, width, height, picture.Bitmap(), key);
  if (!drawn) DrawKeyedBitmapByTheSteps(destination, x, y, width, height, picture.Bitmap(), key);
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

void DrawWith(KeyedBitmapDraw drawKeyedBitmap, HDC destination, int32_t x, int32_t y, int32_t width,
              int32_t height, const Picture& picture) {
  ColorRef key = kBlack;
  OleTranslateColor(Game().KeyColor, nullptr, &key);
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
  DrawWith(DrawKeyedBitmapInOnePass, destination, x, y, width, height, picture);
}

void DrawTransparentByTheSteps(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                               const Picture& picture) {
  DrawWith(DrawKeyedBitmapStepByStep, destination, x, y, width, height, picture);
}
