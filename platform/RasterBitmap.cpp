#include "RasterBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace raster {
namespace {

// Pixel memory for bitmaps, kept for reuse. Every keyed draw makes and drops scratch
// bitmaps as large as its picture; handed back to the system each time, that memory would
// come back as new pages that the kernel maps and clears on every draw, which costs more
// than the drawing itself. So the buffers released last wait here for the next bitmaps of
// their size. Images may be released away from the user-interface thread, hence the lock.
class PixelMemory {
 public:
  // Never destroyed: an image may be released after static destruction has begun.
  static PixelMemory& Get() {
    static PixelMemory* memory = new PixelMemory;
    return *memory;
  }

  // An image whose pixels are not yet set.
  QImage NewImage(int width, int height, QImage::Format format) {
    const qsizetype bytesPerPixel = format == QImage::Format_RGB32 ? 4 : 1;
    const qsizetype stride = (width * bytesPerPixel + kRowAlign - 1) / kRowAlign * kRowAlign;
    if (width <= 0 || height <= 0 || stride * height > kLargestImage) return QImage();
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    uchar* block = Take(bytes);
    if (block == nullptr) block = static_cast<uchar*>(std::malloc(kHeader + bytes));
    if (block == nullptr) return QImage();
    std::memcpy(block, &bytes, sizeof(bytes));
    return QImage(block + kHeader, width, height, stride, format, &PixelMemory::Released, block);
  }

 private:
  static constexpr qsizetype kRowAlign = 4;  // rows of 32-bit words, as images want them
  static constexpr size_t kHeader = 64;      // the block's size, and the pixels aligned
  static constexpr qsizetype kLargestImage = qsizetype(1) << 30;
  static constexpr size_t kKeptBytes = 4u << 20;  // a stage-sized keyed draw and some sprites

  static size_t SizeOf(const uchar* block) {
    size_t bytes;
    std::memcpy(&bytes, block, sizeof(bytes));
    return bytes;
  }

  uchar* Take(size_t bytes) {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [bytes](const uchar* b) { return SizeOf(b) == bytes; });
    if (found == kept_.end()) return nullptr;
    uchar* block = *found;
    kept_.erase(found);
    keptBytes_ -= bytes;
    return block;
  }

  static void Released(void* info) {
    auto* block = static_cast<uchar*>(info);
    PixelMemory& memory = Get();
    std::lock_guard lock(memory.mutex_);
    memory.kept_.push_back(block);
    memory.keptBytes_ += SizeOf(block);
    // The oldest go first.
    while (memory.keptBytes_ > kKeptBytes) {
      memory.keptBytes_ -= SizeOf(memory.kept_.front());
      std::free(memory.kept_.front());
      memory.kept_.erase(memory.kept_.begin());
    }
  }

  std::mutex mutex_;
  std::vector<uchar*> kept_;
  size_t keptBytes_ = 0;
};

}  // namespace

QImage::Format FormatOf(bool monochrome) {
  return monochrome ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

// Rather than clear memory for each new bitmap, the bitmaps of one size and kind share one
// black image and take pixels of their own when first drawn into (see OwnPixels). The
// scratch bitmaps of a keyed draw are filled whole by their first copy, so they are never
// cleared at all.
QImage BlackImage(int width, int height, bool monochrome) {
  if (width <= 0 || height <= 0) return QImage();
  constexpr size_t kKept = 4;  // a keyed draw uses three sizes
  static std::vector<QImage> kept;
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const QImage& image) {
    return image.width() == width && image.height() == height &&
           image.format() == FormatOf(monochrome);
  });
  if (found != kept.end()) {
    std::rotate(found, found + 1, kept.end());
    return kept.back();
  }
  QImage black = PixelMemory::Get().NewImage(width, height, FormatOf(monochrome));
  if (black.isNull()) return black;
  black.fill(monochrome ? kBitZero : kOpaqueBlack);
  if (kept.size() == kKept) kept.erase(kept.begin());
  kept.push_back(std::move(black));
  return kept.back();
}

void OwnPixels(GdiBitmap& bitmap, bool drawnWhole) {
  if (bitmap.image.isDetached()) return;
  QImage own = PixelMemory::Get().NewImage(bitmap.image.width(), bitmap.image.height(),
                                           bitmap.image.format());
  if (own.isNull()) return;  // the image then copies itself as it is written
  if (!drawnWhole) {
    const size_t rowBytes =
        static_cast<size_t>(std::min(own.bytesPerLine(), bitmap.image.bytesPerLine()));
    for (int y = 0; y < own.height(); ++y) {
      std::memcpy(own.scanLine(y), bitmap.image.constScanLine(y), rowBytes);
    }
  }
  bitmap.image = std::move(own);
}

}  // namespace raster
