#pragma once

// The raster core's bitmap: the pixels every copy, keyed draw and text output work on.
// The drawing API in Gdi.h hands these out as handles.

#include <QImage>
#include <cstdint>

struct GdiDc;

// A colour bitmap holds 32-bit pixels (QImage::Format_RGB32). A monochrome one holds one
// bit per pixel, 1 white and 0 black, stored a byte to the pixel (QImage::Format_Grayscale8,
// 0xFF for 1 and 0x00 for 0), so that the raster operations on it are plain byte arithmetic.
// Bitmaps may share their pixels (a whole copy into a new bitmap shares the source's)
// until drawn into: write to image only through QImage's non-const accessors, which give
// it pixels of its own first.
struct GdiBitmap {
  QImage image;
  bool monochrome = false;
  GdiDc* selectedInto = nullptr;  // a bitmap is selected into one context at a time
  // The pixels last drawn on in place, by their address (see DrawnOn).
  const uchar* drawnPixels = nullptr;
};

namespace raster {

// Monochrome pixels, a byte each.
constexpr uint8_t kBitOne = 0xFF;
constexpr uint8_t kBitZero = 0x00;
// The colour bits of a pixel, and the alpha byte every colour pixel carries.
constexpr QRgb kRgbBits = 0x00FFFFFF;
constexpr QRgb kOpaqueBlack = 0xFF000000;

QImage::Format FormatOf(bool monochrome);

// The pixels of a new bitmap: black. Null when the size is empty or too large.
QImage BlackImage(int width, int height, bool monochrome);

// Pixels, not yet cleared, for an image about to be drawn on; null for an empty size.
// Memory that cannot be had is error 7, raised here rather than drawn through.
QImage NewPixels(QSize size, QImage::Format format);
// The same for pixels converted from an image: null only for a null image.
QImage ConvertedPixels(const QImage& image, QImage::Format format);

// Before a bitmap is drawn into: pixels of its own, unless it has them already. When the
// drawing covers every pixel with a copy, what the pixels held before need not be kept.
// The pixels are then the bitmap's drawn pixels.
void OwnPixels(GdiBitmap& bitmap, bool drawnWhole);

// Whether the bitmap's pixels are the ones it was last drawn on in place. A bitmap drawn on
// is one that is composed on again and again (the stage's work), so a whole copy from or
// into it copies pixels rather than sharing them: shared, its next drawing would have to
// take a fresh buffer, which is dearer than the copy. This only chooses between sharing
// and copying; the pixels are the same either way.
bool DrawnOn(const GdiBitmap& bitmap);

// The first rows of image, sharing its pixels; drawn into, either gets pixels of its own.
QImage SharedTopRows(const QImage& image, int rows);

// Whether image holds pixels that no other image reads, not even through SharedTopRows:
// drawn into, it changes in place, and kept, it keeps nothing else alive.
bool OwnsItsPixels(const QImage& image);

inline QRgb* ColourRow(QImage& image, int y) {
  return reinterpret_cast<QRgb*>(image.scanLine(y));
}
inline const QRgb* ColourRow(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

}  // namespace raster
