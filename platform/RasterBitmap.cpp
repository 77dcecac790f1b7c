#include "RasterBitmap.h"

#include <QHash>
#include <algorithm>
#include <cstring>

#include "RuntimeError.h"

namespace raster {

namespace {

// The pixels that images made by SharedTopRows read in place, and how many such images
// read each. Never destroyed, so that an image released at exit still finds it.
QHash<const uchar*, int>& BorrowedPixels() {
  static auto* borrowed = new QHash<const uchar*, int>;
  return *borrowed;
}

}  // namespace

QImage::Format FormatOf(bool monochrome) {
  return monochrome ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

QImage BlackImage(int width, int height, bool monochrome) {
  if (width <= 0 || height <= 0) return QImage();
  QImage black(width, height, FormatOf(monochrome));
  if (!black.isNull()) black.fill(monochrome ? kBitZero : kOpaqueBlack);
  return black;
}

namespace {

[[noreturn]] void NoMemoryForPixels(QSize size) {
  throw RuntimeError(RuntimeError::kOutOfMemory,
                     QStringLiteral("%1 × %2 ピクセルの画像を置くメモリを確保できません。")
                         .arg(size.width())
                         .arg(size.height()));
}

}  // namespace

QImage NewPixels(QSize size, QImage::Format format) {
  if (size.isEmpty()) return QImage();
  QImage pixels(size, format);
  if (pixels.isNull()) NoMemoryForPixels(size);
  return pixels;
}

QImage ConvertedPixels(const QImage& image, QImage::Format format) {
  QImage pixels = image.convertToFormat(format);
  if (pixels.isNull() && !image.isNull()) NoMemoryForPixels(image.size());
  return pixels;
}

void OwnPixels(GdiBitmap& bitmap, bool drawnWhole) {
  if (!OwnsItsPixels(bitmap.image)) {
    QImage own = NewPixels(bitmap.image.size(), bitmap.image.format());
    if (!drawnWhole) {
      const size_t rowBytes =
          static_cast<size_t>(std::min(own.bytesPerLine(), bitmap.image.bytesPerLine()));
      for (int y = 0; y < own.height(); ++y) {
        std::memcpy(own.scanLine(y), bitmap.image.constScanLine(y), rowBytes);
      }
    }
    bitmap.image = std::move(own);
  }
  bitmap.drawnPixels = bitmap.image.bits();
}

bool DrawnOn(const GdiBitmap& bitmap) {
  return !bitmap.image.isNull() && bitmap.drawnPixels == bitmap.image.constBits();
}

QImage SharedTopRows(const QImage& image, int rows) {
  if (rows == image.height()) return image;
  // The rows are read in place, from pixels that a copy of the image keeps alive; an image
  // over borrowed pixels copies them before it is written.
  auto* kept = new QImage(image);
  ++BorrowedPixels()[kept->constBits()];
  QImage top(
      kept->constBits(), kept->width(), rows, kept->bytesPerLine(), kept->format(),
      [](void* held) {
        auto* copy = static_cast<QImage*>(held);
        const auto borrowed = BorrowedPixels().find(copy->constBits());
        if (--borrowed.value() == 0) BorrowedPixels().erase(borrowed);
        delete copy;
      },
      kept);
  top.setDevicePixelRatio(image.devicePixelRatio());
  return top;
}

bool OwnsItsPixels(const QImage& image) {
  return image.isDetached() && !BorrowedPixels().contains(image.constBits());
}

}  // namespace raster
