#include "PlainRaster.h"

#include <cmath>
#include <cstdlib>

namespace plain {
namespace {

constexpr QRgb kOpaque = 0xFF000000;

bool KnownRop(uint32_t rop) {
  return rop == 0x00CC0020 || rop == 0x008800C6 || rop == 0x00EE0086;
}

// A colour as 0x00BBGGRR turned into the bitmap's 0xFFRRGGBB.
QRgb AsPixel(ColorRef colour) {
  const QRgb red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
  return kOpaque | red << 16 | green << 8 | blue;
}

bool Inside(const QImage& image, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

// The pixel of a colour bitmap, or 0 / 1 of a monochrome one.
QRgb Read(const GdiBitmap& bitmap, int x, int y) {
  if (bitmap.monochrome) return bitmap.image.constScanLine(y)[x] == 0 ? 0 : 1;
  return reinterpret_cast<const QRgb*>(bitmap.image.constScanLine(y))[x];
}

void Write(GdiBitmap& bitmap, int x, int y, QRgb value) {
  if (bitmap.monochrome) {
    bitmap.image.scanLine(y)[x] = value != 0 ? 0xFF : 0x00;
  } else {
    reinterpret_cast<QRgb*>(bitmap.image.scanLine(y))[x] = value;
  }
}

// The source pixel read in the destination's kind.
QRgb Converted(QRgb value, bool fromMono, bool toMono, HDC dst, HDC src) {
  if (fromMono == toMono) return value;
  if (toMono) return (value & 0x00FFFFFF) == (AsPixel(GetBkColor(src)) & 0x00FFFFFF) ? 1 : 0;
  return value == 1 ? AsPixel(GetBkColor(dst)) : AsPixel(GetTextColor(dst));
}

QRgb Combined(QRgb old, QRgb value, uint32_t rop) {
  if (rop == 0x008800C6) return old & value;
  if (rop == 0x00EE0086) return old | value;
  return value;
}

// Destination pixel i of n along an axis covers [i, i + 1); its centre, carried back to the
// source's length, falls into one source pixel.
int64_t Under(int64_t i, int64_t n, int64_t sourceLength) {
  return static_cast<int64_t>(std::floor(
      (static_cast<double>(i) + 0.5) * static_cast<double>(sourceLength) / static_cast<double>(n)));
}

}  // namespace

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                uint32_t rop) {
  if (dst == nullptr || src == nullptr || !KnownRop(rop)) return false;
  if (sw <= 0 || sh <= 0) return true;
  GdiBitmap& to = *CurrentBitmap(dst);
  // Read from a copy, so that a copy onto itself sees the pixels as they were.
  const GdiBitmap from{CurrentBitmap(src)->image.copy(), CurrentBitmap(src)->monochrome};
  const int64_t columns = std::llabs(w), rows = std::llabs(h);
  for (int64_t j = 0; j < rows; ++j) {
    for (int64_t i = 0; i < columns; ++i) {
      const int64_t dx = w < 0 ? x - i : x + i;
      const int64_t dy = h < 0 ? y - j : y + j;
      const int64_t fx = sx + Under(i, columns, sw);
      const int64_t fy = sy + Under(j, rows, sh);
      if (!Inside(to.image, dx, dy) || !Inside(from.image, fx, fy)) continue;
      const QRgb value =
          Converted(Read(from, int(fx), int(fy)), from.monochrome, to.monochrome, dst, src);
      Write(to, int(dx), int(dy), Combined(Read(to, int(dx), int(dy)), value, rop));
    }
  }
  return true;
}

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop) {
  if (w <= 0 || h <= 0) return KnownRop(rop) && dst != nullptr && src != nullptr;
  return plain::StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

}  // namespace plain
