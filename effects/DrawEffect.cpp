#include "DrawEffect.h"

#include "GameState.h"

namespace {

// A drawing context of its own with a bitmap selected into it, made for one drawing.
struct Scratch {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HBITMAP replaced = nullptr;
};

Scratch SelectScratch(HDC dc, HBITMAP bitmap) {
  return {dc, bitmap, SelectObject(dc, bitmap)};
}

// A colour bitmap as the destination makes it.
Scratch MakeColourScratch(HDC destination, int width, int height) {
  HDC dc = CreateCompatibleDC(destination);
  return SelectScratch(dc, CreateCompatibleBitmap(destination, width, height));
}

Scratch MakeMaskScratch(HDC destination, int width, int height) {
  HDC dc = CreateCompatibleDC(destination);
  return SelectScratch(dc, CreateBitmap(width, height, 1, 1, nullptr));
}

void Release(const Scratch& scratch) {
  SelectObject(scratch.dc, scratch.replaced);
  DeleteObject(scratch.bitmap);
  DeleteDC(scratch.dc);
}

void DrawKeyedBitmap(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                     HBITMAP picture, ColorRef key) {
  BitmapInfo info;
  GetObjectA(picture, sizeof(info), &info);
  const int bw = info.bmWidth;
  const int bh = info.bmHeight;

  // The picture as the destination would hold it, at its own size.
  const Scratch source = MakeColourScratch(destination, bw, bh);
  DrawStateA(source.dc, nullptr, nullptr, picture, 0, 0, 0, 0, 0, DST_BITMAP);

  const bool scaled = width > 0 && height > 0;
  const int w = scaled ? width : bw;
  const int h = scaled ? height : bh;
  const Scratch colour = MakeColourScratch(destination, w, h);
  const Scratch mask = MakeMaskScratch(destination, w, h);

  // Scaled to the asked size, or at its own size with the width's sign kept: a negative
  // width then fills the columns from bw - 1 leftwards, mirroring the picture.
  if (scaled) {
    StretchBlt(colour.dc, 0, 0, w, h, source.dc, 0, 0, bw, bh, SRCCOPY);
  } else {
    StretchBlt(colour.dc, bw - 1, 0, width, bh, source.dc, 0, 0, bw, bh, SRCCOPY);
  }
  Release(source);

  // The mask is 1 exactly where the picture shows the key.
  SetBkColor(colour.dc, key);
  BitBlt(mask.dc, 0, 0, w, h, colour.dc, 0, 0, SRCCOPY);

  // Key pixels of the colour copy turn black, so that painting them in changes nothing.
  SetBkColor(colour.dc, kBlack);
  SetTextColor(colour.dc, kWhite);
  BitBlt(colour.dc, 0, 0, w, h, mask.dc, 0, 0, SRCAND);

  // Clear the picture's shape out of the destination, then paint the picture into it.
  const ColorRef destinationBack = SetBkColor(destination, kWhite);
  const ColorRef destinationText = SetTextColor(destination, kBlack);
  BitBlt(destination, x, y, w, h, mask.dc, 0, 0, SRCAND);
  BitBlt(destination, x, y, w, h, colour.dc, 0, 0, SRCPAINT);
  SetBkColor(destination, destinationBack);
  SetTextColor(destination, destinationText);

  Release(colour);
  Release(mask);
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

}  // namespace

void DrawTransparent(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                     const Picture& picture) {
  ColorRef key = kBlack;
  OleTranslateColor(Game().KeyColor, nullptr, &key);
  switch (picture.Type()) {
    case PictureKind::Bitmap:
      DrawKeyedBitmap(destination, x, y, width, height, picture.Bitmap(), key);
      break;
    case PictureKind::Icon:
      DrawIcon(destination, x, y, width, height, picture.Icon());
      break;
    case PictureKind::None:
    case PictureKind::Metafile:
      break;
  }
}
