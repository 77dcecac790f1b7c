#include "KeyedSteps.h"

// The keyed draw step by step, as the program was first written: a copy of the picture at
// its own size, a colour copy at the drawn size, a monochrome mask of the key, the key
// blackened in the colour copy, the picture's shape cut out of the destination and the
// colour copy painted into the hole. Six scratch objects made and released on every call.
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

}  // namespace

void DrawKeyedBitmapByTheSteps(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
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
