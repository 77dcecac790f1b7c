#include "Gdi.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Cp932.h"

struct GdiDc {
  HBITMAP bitmap = nullptr;
  ColorRef back = kWhite;
  ColorRef text = kBlack;
  QFont font;
};

namespace {

// Monochrome pixels, a byte each (see GdiBitmap).
constexpr uint8_t kBitOne = 0xFF;
constexpr uint8_t kBitZero = 0x00;
constexpr QRgb kRgbBits = 0x00FFFFFF;
constexpr QRgb kOpaqueBlack = 0xFF000000;

// Only the type bits of DrawStateA's flags choose what is drawn; state effects are not used.
constexpr unsigned kDrawStateTypeBits = 0x000F;
// Monochrome rows handed to CreateBitmap are padded to 16 bits.
constexpr int kMonoRowAlignBits = 16;
// OleTranslateColor's answers, as the component object model numbers them.
constexpr long kOk = 0;
constexpr long kInvalidArgument = static_cast<int32_t>(0x80070057u);
// The high byte of a colour says how to read it: 0x00 plain RGB, 0x02 RGB relative to a
// palette (with no palette, the RGB itself); anything else needs a palette or a system
// colour table this program never uses.
constexpr unsigned kPlainRgb = 0x00;
constexpr unsigned kPaletteRelativeRgb = 0x02;

int liveObjects = 0;

// The 1 x 1 monochrome bitmap a new context starts with. Shared by every context and never
// deleted or counted, as its model's stock bitmap is.
GdiBitmap* StockBitmap() {
  static GdiBitmap stock = [] {
    GdiBitmap bitmap{QImage(1, 1, QImage::Format_Grayscale8), true};
    bitmap.image.fill(kBitZero);
    return bitmap;
  }();
  return &stock;
}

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

HBITMAP NewBitmap(QImage image, bool monochrome) {
  if (image.isNull()) return nullptr;
  ++liveObjects;
  return new GdiBitmap{std::move(image), monochrome};
}

QImage::Format FormatOf(bool monochrome) {
  return monochrome ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

// New bitmaps are black. Rather than clear memory for each one, the bitmaps of one size and
// kind share one black image and take pixels of their own when first drawn into (see
// OwnPixels). The scratch bitmaps of a keyed draw are filled whole by their first copy, so
// they are never cleared at all.
QImage BlackImage(int width, int height, bool monochrome) {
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

HBITMAP NewBlackBitmap(int width, int height, bool monochrome) {
  if (width <= 0 || height <= 0) return nullptr;
  return NewBitmap(BlackImage(width, height, monochrome), monochrome);
}

// Before a bitmap is drawn into: pixels of its own, unless it has them already. When the
// drawing covers every pixel with a copy, what the pixels held before need not be kept.
void OwnPixels(GdiBitmap& bitmap, bool drawnWhole) {
  if (bitmap.image.isDetached()) return;
  QImage own = PixelMemory::Get().NewImage(bitmap.image.width(), bitmap.image.height(),
                                           bitmap.image.format());
  if (own.isNull()) return;  // the image then copies itself as it is written
  if (!drawnWhole) {
    const size_t rowBytes = std::min(own.bytesPerLine(), bitmap.image.bytesPerLine());
    for (int y = 0; y < own.height(); ++y) {
      std::memcpy(own.scanLine(y), bitmap.image.constScanLine(y), rowBytes);
    }
  }
  bitmap.image = std::move(own);
}

QRgb* ColourRow(QImage& image, int y) {
  return reinterpret_cast<QRgb*>(image.scanLine(y));
}
const QRgb* ColourRow(const QImage& image, int y) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// ---- Raster operations ---------------------------------------------------------------

enum class Combine { Copy, And, Or };

std::optional<Combine> CombineOf(uint32_t rop) {
  switch (rop) {
    case SRCCOPY:
      return Combine::Copy;
    case SRCAND:
      return Combine::And;
    case SRCPAINT:
      return Combine::Or;
    default:
      return std::nullopt;
  }
}

// The colours a copy between a colour and a monochrome bitmap is read with.
struct CopyColours {
  ColorRef sourceBack;  // colour to monochrome: this colour becomes 1
  ColorRef destBack;    // monochrome to colour: 1 becomes this colour
  ColorRef destText;    //                       0 becomes this colour
};

CopyColours ColoursOf(const GdiDc& dst, const GdiDc& src) {
  return {src.back, dst.back, dst.text};
}

// How one source pixel reads in the destination's format, for each pair of formats.
struct SameColour {
  QRgb operator()(QRgb pixel) const { return pixel; }
};
struct SameBit {
  uint8_t operator()(uint8_t bit) const { return bit; }
};
struct ColourToBit {
  QRgb back;  // without alpha
  uint8_t operator()(QRgb pixel) const { return (pixel & kRgbBits) == back ? kBitOne : kBitZero; }
};
struct BitToColour {
  QRgb one;
  QRgb zero;
  // A select without a branch, so that the row loop stays a straight run.
  QRgb operator()(uint8_t bit) const {
    const QRgb ones = 0u - static_cast<QRgb>(bit & 1u);
    return (one & ones) | (zero & ~ones);
  }
};

// How a converted source pixel meets the destination pixel.
struct CopyPixel {
  template <typename T>
  T operator()(T, T source) const {
    return source;
  }
};
struct AndPixel {
  template <typename T>
  T operator()(T dest, T source) const {
    return dest & source;
  }
};
struct OrPixel {
  template <typename T>
  T operator()(T dest, T source) const {
    return dest | source;
  }
};

// Rows are worked in blocks of a fixed number of pixels, which the compiler turns into
// vector instructions, and then a plain tail. kStep -1 reads the source leftwards from s.
constexpr int kBlock = 16;

template <int kStep, typename D, typename S, typename Convert, typename Meet>
void MeetRow(D* __restrict d, const S* __restrict s, int n, Convert convert, Meet meet) {
  int i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    for (int k = 0; k < kBlock; ++k) d[i + k] = meet(d[i + k], convert(s[kStep * (i + k)]));
  }
  for (; i < n; ++i) d[i] = meet(d[i], convert(s[kStep * i]));
}

template <typename Convert>
constexpr bool kIsPlainCopy =
    std::is_same_v<Convert, SameColour> || std::is_same_v<Convert, SameBit>;

template <int kStep, typename D, typename S, typename Convert>
void CombineRow(D* d, const S* s, int n, Combine op, Convert convert) {
  switch (op) {
    case Combine::Copy:
      if constexpr (kStep == 1 && kIsPlainCopy<Convert>) {
        std::memcpy(d, s, static_cast<size_t>(n) * sizeof(D));
      } else {
        MeetRow<kStep>(d, s, n, convert, CopyPixel{});
      }
      return;
    case Combine::And:
      MeetRow<kStep>(d, s, n, convert, AndPixel{});
      return;
    case Combine::Or:
      MeetRow<kStep>(d, s, n, convert, OrPixel{});
      return;
  }
}

// As CombineRow, with destination pixel i taken from source pixel columns[i].
template <typename D, typename S, typename Convert>
void CombineMappedRow(D* __restrict d, const S* __restrict s, const int* __restrict columns, int n,
                      Combine op, Convert convert) {
  switch (op) {
    case Combine::Copy:
      for (int i = 0; i < n; ++i) d[i] = convert(s[columns[i]]);
      return;
    case Combine::And:
      for (int i = 0; i < n; ++i) d[i] &= convert(s[columns[i]]);
      return;
    case Combine::Or:
      for (int i = 0; i < n; ++i) d[i] |= convert(s[columns[i]]);
      return;
  }
}

// An unscaled copy, already clipped to both bitmaps.
struct UnscaledCopy {
  int dx, dy, sx, sy, width, height;
};

// One axis of a scaled copy, already clipped: destination pixels first, first + 1, ...
// and for each the source pixel it takes.
struct AxisMap {
  int first = 0;
  std::vector<int> source;
};
struct ScaledCopy {
  AxisMap columns;
  AxisMap rows;
};

// Columns taken one for one, as in a mirror at the natural size, read as a run rather
// than pixel by pixel through the map.
enum class ColumnOrder { Rightwards, Leftwards, Scattered };

ColumnOrder OrderOf(const std::vector<int>& source) {
  const auto stepsBy = [&source](int step) {
    for (size_t i = 1; i < source.size(); ++i) {
      if (source[i] != source[i - 1] + step) return false;
    }
    return true;
  };
  if (stepsBy(1)) return ColumnOrder::Rightwards;
  if (stepsBy(-1)) return ColumnOrder::Leftwards;
  return ColumnOrder::Scattered;
}

template <typename D, typename S, typename Convert>
void Run(GdiBitmap& dst, const GdiBitmap& src, const UnscaledCopy& copy, Combine op,
         Convert convert) {
  const bool whole = copy.dx == 0 && copy.dy == 0 && copy.width == dst.image.width() &&
                     copy.height == dst.image.height();
  if constexpr (kIsPlainCopy<Convert>) {
    // A bitmap with no pixels of its own yet, copied whole from one of its size and kind,
    // shares the source's pixels until one of the two is drawn into.
    if (whole && op == Combine::Copy && !dst.image.isDetached() && copy.sx == 0 && copy.sy == 0 &&
        src.image.size() == dst.image.size() && src.image.format() == dst.image.format()) {
      dst.image = src.image;
      return;
    }
  }
  OwnPixels(dst, whole && op == Combine::Copy);
  uchar* dstBits = dst.image.bits();
  const qsizetype dstStride = dst.image.bytesPerLine();
  const uchar* srcBits = src.image.constBits();
  const qsizetype srcStride = src.image.bytesPerLine();
  for (int r = 0; r < copy.height; ++r) {
    auto* d = reinterpret_cast<D*>(dstBits + (copy.dy + r) * dstStride) + copy.dx;
    const auto* s = reinterpret_cast<const S*>(srcBits + (copy.sy + r) * srcStride) + copy.sx;
    CombineRow<1>(d, s, copy.width, op, convert);
  }
}

template <typename D, typename S, typename Convert>
void Run(GdiBitmap& dst, const GdiBitmap& src, const ScaledCopy& copy, Combine op,
         Convert convert) {
  const bool whole = copy.columns.first == 0 && copy.rows.first == 0 &&
                     copy.columns.source.size() == static_cast<size_t>(dst.image.width()) &&
                     copy.rows.source.size() == static_cast<size_t>(dst.image.height());
  OwnPixels(dst, whole && op == Combine::Copy);
  uchar* dstBits = dst.image.bits();
  const qsizetype dstStride = dst.image.bytesPerLine();
  const uchar* srcBits = src.image.constBits();
  const qsizetype srcStride = src.image.bytesPerLine();
  const std::vector<int>& columns = copy.columns.source;
  const int width = static_cast<int>(columns.size());
  const ColumnOrder order = OrderOf(columns);
  for (size_t r = 0; r < copy.rows.source.size(); ++r) {
    auto* d =
        reinterpret_cast<D*>(dstBits + (copy.rows.first + r) * dstStride) + copy.columns.first;
    const auto* s = reinterpret_cast<const S*>(srcBits + copy.rows.source[r] * srcStride);
    switch (order) {
      case ColumnOrder::Rightwards:
        CombineRow<1>(d, s + columns.front(), width, op, convert);
        break;
      case ColumnOrder::Leftwards:
        CombineRow<-1>(d, s + columns.front(), width, op, convert);
        break;
      case ColumnOrder::Scattered:
        CombineMappedRow(d, s, columns.data(), width, op, convert);
        break;
    }
  }
}

template <typename Copy>
void Blit(GdiBitmap& dst, const CopyColours& colours, const GdiBitmap& src, const Copy& copy,
          Combine op) {
  if (&dst == &src) {
    // Source and destination may overlap: read the pixels as they were before the copy.
    // Sharing them is enough, since the destination takes pixels of its own to draw into.
    const GdiBitmap before{src.image, src.monochrome};
    Blit(dst, colours, before, copy, op);
    return;
  }
  if (!src.monochrome && !dst.monochrome) {
    Run<QRgb, QRgb>(dst, src, copy, op, SameColour{});
  } else if (!src.monochrome) {
    Run<uint8_t, QRgb>(dst, src, copy, op, ColourToBit{ToQRgb(colours.sourceBack) & kRgbBits});
  } else if (!dst.monochrome) {
    Run<QRgb, uint8_t>(dst, src, copy, op,
                       BitToColour{ToQRgb(colours.destBack), ToQRgb(colours.destText)});
  } else {
    Run<uint8_t, uint8_t>(dst, src, copy, op, SameBit{});
  }
}

// One axis of an unscaled copy: where it starts in both bitmaps and how long it is once
// clipped to both.
struct Span {
  int dst, src, length;
};

Span ClipSpan(int dst, int src, int length, int dstLimit, int srcLimit) {
  int64_t d = dst, s = src, n = length;
  if (d < 0) {
    s -= d;
    n += d;
    d = 0;
  }
  if (s < 0) {
    d -= s;
    n += s;
    s = 0;
  }
  n = std::min({n, dstLimit - d, srcLimit - s});
  if (n <= 0) return {0, 0, 0};
  return {static_cast<int>(d), static_cast<int>(s), static_cast<int>(n)};
}

// Nearest pixel: destination step i of n takes the source pixel under its centre.
int64_t SourceStep(int64_t i, int64_t sourceLength, int64_t n) {
  return (2 * i + 1) * sourceLength / (2 * n);
}

// A negative dstLength mirrors: dst then names the last destination pixel of the axis
// and the steps run from it downwards.
AxisMap MapAxis(int dst, int dstLength, int src, int srcLength, int dstLimit, int srcLimit) {
  AxisMap map;
  const int64_t n = std::abs(static_cast<int64_t>(dstLength));
  if (n == 0 || srcLength <= 0) return map;
  const int64_t lowest = dstLength > 0 ? dst : dst - n + 1;
  const int64_t from = std::max<int64_t>(lowest, 0);
  const int64_t to = std::min<int64_t>(lowest + n, dstLimit);
  // The source pixel moves one way along the axis, so the pixels that fall inside the
  // source form one run: skip those before it, stop after it.
  for (int64_t d = from; d < to; ++d) {
    const int64_t step = dstLength > 0 ? d - dst : dst - d;
    const int64_t s = src + SourceStep(step, srcLength, n);
    if (s >= 0 && s < srcLimit) {
      if (map.source.empty()) map.first = static_cast<int>(d);
      map.source.push_back(static_cast<int>(s));
    } else if (!map.source.empty()) {
      break;
    }
  }
  return map;
}

// ---- Icons ---------------------------------------------------------------------------

// A premultiplied pixel laid over an opaque one.
QRgb Over(QRgb top, QRgb under) {
  const int alpha = qAlpha(top);
  if (alpha == 255) return top;
  if (alpha == 0) return under;
  const int keep = 255 - alpha;
  const auto channel = [keep](int t, int u) { return t + (u * keep + 127) / 255; };
  return qRgb(channel(qRed(top), qRed(under)), channel(qGreen(top), qGreen(under)),
              channel(qBlue(top), qBlue(under)));
}

bool DrawIconAt(GdiBitmap& dst, const GdiIcon& icon, int x, int y, int width, int height) {
  if (dst.monochrome) return false;
  const Span columns = ClipSpan(x, 0, width, dst.image.width(), icon.image.width());
  const Span rows = ClipSpan(y, 0, height, dst.image.height(), icon.image.height());
  if (columns.length > 0 && rows.length > 0) OwnPixels(dst, false);
  for (int r = 0; r < rows.length; ++r) {
    QRgb* d = ColourRow(dst.image, rows.dst + r) + columns.dst;
    const QRgb* s = ColourRow(icon.image, rows.src + r) + columns.src;
    for (int i = 0; i < columns.length; ++i) d[i] = Over(s[i], d[i]);
  }
  return true;
}

bool DrawBitmapAt(GdiDc& dc, const GdiBitmap& bitmap, int x, int y, int width, int height) {
  const Span columns = ClipSpan(x, 0, width, dc.bitmap->image.width(), bitmap.image.width());
  const Span rows = ClipSpan(y, 0, height, dc.bitmap->image.height(), bitmap.image.height());
  if (columns.length <= 0 || rows.length <= 0) return true;
  // The bitmap is read as if selected into a fresh context, whose background is white.
  const CopyColours colours{kWhite, dc.back, dc.text};
  Blit(*dc.bitmap, colours, bitmap,
       UnscaledCopy{columns.dst, rows.dst, columns.src, rows.src, columns.length, rows.length},
       Combine::Copy);
  return true;
}

// Of an icon's images, the one nearest in size to width x height; on a tie the larger,
// which loses less when scaled.
const QImage& ClosestImage(const QList<QImage>& images, int width, int height) {
  const auto distance = [width, height](const QImage& image) {
    return std::abs(image.width() - width) + std::abs(image.height() - height);
  };
  const QImage* best = &images.front();
  for (const QImage& image : images) {
    const int d = distance(image), b = distance(*best);
    if (d < b || (d == b && image.width() * image.height() > best->width() * best->height())) {
      best = &image;
    }
  }
  return *best;
}

}  // namespace

QRgb ToQRgb(ColorRef c) {
  return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}
ColorRef FromQRgb(QRgb c) {
  return Rgb(qRed(c), qGreen(c), qBlue(c));
}

// ---- Objects -------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC) {
  ++liveObjects;
  auto* dc = new GdiDc;
  dc->bitmap = StockBitmap();
  return dc;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  const bool monochrome = dc != nullptr && dc->bitmap->monochrome;
  return NewBlackBitmap(width, height, monochrome);
}

HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel,
                     const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) return nullptr;
  const bool monochrome = bitsPerPixel == 1;
  HBITMAP bitmap = NewBlackBitmap(width, height, monochrome);
  if (bitmap == nullptr || bits == nullptr) return bitmap;
  OwnPixels(*bitmap, true);
  const auto* in = static_cast<const uchar*>(bits);
  if (monochrome) {
    const int stride = (width + kMonoRowAlignBits - 1) / kMonoRowAlignBits * 2;
    for (int y = 0; y < height; ++y) {
      uchar* out = bitmap->image.scanLine(y);
      const uchar* row = in + static_cast<qsizetype>(y) * stride;
      for (int x = 0; x < width; ++x) {
        out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? kBitOne : kBitZero;
      }
    }
  } else {
    const qsizetype stride = static_cast<qsizetype>(width) * 4;
    for (int y = 0; y < height; ++y) {
      QRgb* out = ColourRow(bitmap->image, y);
      std::memcpy(out, in + y * stride, static_cast<size_t>(stride));
      for (int x = 0; x < width; ++x) out[x] |= kOpaqueBlack;
    }
  }
  return bitmap;
}

HBITMAP CreateBitmapFromImage(const QImage& image) {
  return NewBitmap(image.convertToFormat(QImage::Format_RGB32), false);
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (dc == nullptr || bitmap == nullptr) return nullptr;
  const bool stock = bitmap == StockBitmap();
  if (!stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != dc) return nullptr;
  HBITMAP replaced = dc->bitmap;
  if (replaced != StockBitmap()) replaced->selectedInto = nullptr;
  dc->bitmap = bitmap;
  if (!stock) bitmap->selectedInto = dc;
  return replaced;
}

bool DeleteObject(HBITMAP bitmap) {
  if (bitmap == nullptr || bitmap->selectedInto != nullptr) return false;
  if (bitmap == StockBitmap()) return true;
  --liveObjects;
  delete bitmap;
  return true;
}

bool DeleteDC(HDC dc) {
  if (dc == nullptr) return false;
  if (dc->bitmap != StockBitmap()) dc->bitmap->selectedInto = nullptr;
  --liveObjects;
  delete dc;
  return true;
}

ColorRef SetBkColor(HDC dc, ColorRef color) {
  if (dc == nullptr) return kBlack;
  return std::exchange(dc->back, color);
}

ColorRef SetTextColor(HDC dc, ColorRef color) {
  if (dc == nullptr) return kBlack;
  return std::exchange(dc->text, color);
}

ColorRef GetBkColor(HDC dc) {
  return dc != nullptr ? dc->back : kBlack;
}
ColorRef GetTextColor(HDC dc) {
  return dc != nullptr ? dc->text : kBlack;
}

void SetDcFont(HDC dc, const QFont& font) {
  if (dc != nullptr) dc->font = font;
}

HBITMAP CurrentBitmap(HDC dc) {
  return dc != nullptr ? dc->bitmap : nullptr;
}

int GetObjectA(HBITMAP bitmap, int size, BitmapInfo* info) {
  if (bitmap == nullptr || info == nullptr || size < static_cast<int>(sizeof(BitmapInfo))) return 0;
  info->bmWidth = bitmap->image.width();
  info->bmHeight = bitmap->image.height();
  info->bmBitsPixel = bitmap->monochrome ? 1 : 32;
  return static_cast<int>(sizeof(BitmapInfo));
}

int GdiLiveObjects() {
  return liveObjects;
}

// ---- Copies --------------------------------------------------------------------------

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop) {
  const std::optional<Combine> op = CombineOf(rop);
  if (dst == nullptr || src == nullptr || !op) return false;
  const QImage& to = dst->bitmap->image;
  const QImage& from = src->bitmap->image;
  const Span columns = ClipSpan(x, sx, w, to.width(), from.width());
  const Span rows = ClipSpan(y, sy, h, to.height(), from.height());
  if (columns.length > 0 && rows.length > 0) {
    Blit(*dst->bitmap, ColoursOf(*dst, *src), *src->bitmap,
         UnscaledCopy{columns.dst, rows.dst, columns.src, rows.src, columns.length, rows.length},
         *op);
  }
  return true;
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                uint32_t rop) {
  const std::optional<Combine> op = CombineOf(rop);
  if (dst == nullptr || src == nullptr || !op) return false;
  // Same size, same direction: nothing to scale, so the straight copy does it.
  if (w > 0 && h > 0 && w == sw && h == sh) return BitBlt(dst, x, y, w, h, src, sx, sy, rop);
  const QImage& to = dst->bitmap->image;
  const QImage& from = src->bitmap->image;
  ScaledCopy copy{MapAxis(x, w, sx, sw, to.width(), from.width()),
                  MapAxis(y, h, sy, sh, to.height(), from.height())};
  if (!copy.columns.source.empty() && !copy.rows.source.empty()) {
    Blit(*dst->bitmap, ColoursOf(*dst, *src), *src->bitmap, copy, *op);
  }
  return true;
}

namespace plain {
namespace {

bool Inside(const QImage& image, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}
QRgb ColourAt(const QImage& image, int x, int y) {
  return ColourRow(image, y)[x];
}
bool BitAt(const QImage& image, int x, int y) {
  return image.constScanLine(y)[x] != kBitZero;
}

bool SameRgb(QRgb pixel, ColorRef colour) {
  return qRed(pixel) == RedOf(colour) && qGreen(pixel) == GreenOf(colour) &&
         qBlue(pixel) == BlueOf(colour);
}

void CombinePixel(GdiBitmap& dst, int dx, int dy, const GdiBitmap& src, int sx, int sy,
                  const CopyColours& colours, Combine op) {
  if (dst.monochrome) {
    const bool value = src.monochrome ? BitAt(src.image, sx, sy)
                                      : SameRgb(ColourAt(src.image, sx, sy), colours.sourceBack);
    const bool old = BitAt(dst.image, dx, dy);
    const bool result = op == Combine::Copy  ? value
                        : op == Combine::And ? old && value
                                             : old || value;
    dst.image.scanLine(dy)[dx] = result ? kBitOne : kBitZero;
  } else {
    const QRgb value = !src.monochrome            ? ColourAt(src.image, sx, sy)
                       : BitAt(src.image, sx, sy) ? ToQRgb(colours.destBack)
                                                  : ToQRgb(colours.destText);
    const QRgb old = ColourAt(dst.image, dx, dy);
    const QRgb result = op == Combine::Copy  ? value
                        : op == Combine::And ? old & value
                                             : old | value;
    ColourRow(dst.image, dy)[dx] = result;
  }
}

}  // namespace

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                uint32_t rop) {
  const std::optional<Combine> op = CombineOf(rop);
  if (dst == nullptr || src == nullptr || !op) return false;
  if (sw <= 0 || sh <= 0) return true;
  const GdiBitmap from{src->bitmap->image.copy(), src->bitmap->monochrome};
  const CopyColours colours = ColoursOf(*dst, *src);
  const int64_t columns = std::abs(static_cast<int64_t>(w));
  const int64_t rows = std::abs(static_cast<int64_t>(h));
  for (int64_t j = 0; j < rows; ++j) {
    for (int64_t i = 0; i < columns; ++i) {
      const int64_t dx = w > 0 ? x + i : x - i;
      const int64_t dy = h > 0 ? y + j : y - j;
      const int64_t fx = sx + SourceStep(i, sw, columns);
      const int64_t fy = sy + SourceStep(j, sh, rows);
      if (Inside(dst->bitmap->image, dx, dy) && Inside(from.image, fx, fy)) {
        CombinePixel(*dst->bitmap, static_cast<int>(dx), static_cast<int>(dy), from,
                     static_cast<int>(fx), static_cast<int>(fy), colours, *op);
      }
    }
  }
  return true;
}

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop) {
  if (w <= 0 || h <= 0) return CombineOf(rop) && dst != nullptr && src != nullptr;
  return plain::StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

}  // namespace plain

// ---- Drawing -------------------------------------------------------------------------

bool DrawStateA(HDC dc, void* brush, void* callback, void* handle, intptr_t wData, int x, int y,
                int cx, int cy, unsigned flags) {
  if (dc == nullptr || handle == nullptr || brush != nullptr || callback != nullptr || wData != 0) {
    return false;
  }
  switch (flags & kDrawStateTypeBits) {
    case DST_BITMAP: {
      const auto& bitmap = *static_cast<HBITMAP>(handle);
      return DrawBitmapAt(*dc, bitmap, x, y, cx > 0 ? cx : bitmap.image.width(),
                          cy > 0 ? cy : bitmap.image.height());
    }
    case DST_ICON: {
      const auto& icon = *static_cast<HICON>(handle);
      return DrawIconAt(*dc->bitmap, icon, x, y, cx > 0 ? cx : icon.image.width(),
                        cy > 0 ? cy : icon.image.height());
    }
    default:
      return false;
  }
}

HICON CreateIconFromImage(const QImage& image, const QList<QImage>& sourceImages) {
  if (image.isNull()) return nullptr;
  ++liveObjects;
  return new GdiIcon{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), sourceImages};
}

// LR_VGACOLOR asks for the colours of a 16-colour display; every display here has more,
// so it changes nothing.
HICON CopyImage(HICON icon, unsigned type, int cx, int cy, unsigned flags) {
  if (icon == nullptr || type != IMAGE_ICON || cx < 0 || cy < 0) return nullptr;
  const int width = cx > 0 ? cx : icon->image.width();
  const int height = cy > 0 ? cy : icon->image.height();
  const bool fromFile = (flags & LR_COPYFROMRESOURCE) && !icon->sourceImages.isEmpty();
  const QImage& start = fromFile ? ClosestImage(icon->sourceImages, width, height) : icon->image;
  const QImage sized =
      start.size() == QSize(width, height)
          ? start
          : start.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return CreateIconFromImage(sized, icon->sourceImages);
}

bool DestroyIcon(HICON icon) {
  if (icon == nullptr) return false;
  --liveObjects;
  delete icon;
  return true;
}

long OleTranslateColor(ColorRef color, void*, ColorRef* out) {
  const unsigned kind = color >> 24;
  if (kind != kPlainRgb && kind != kPaletteRelativeRgb) return kInvalidArgument;
  if (out != nullptr) *out = color & kRgbBits;
  return kOk;
}

int DrawTextA(HDC dc, const char* text, int length, GdiRect* rect, unsigned) {
  if (dc == nullptr || text == nullptr || rect == nullptr || dc->bitmap->monochrome) return 0;
  const qsizetype size = length < 0 ? static_cast<qsizetype>(std::strlen(text)) : length;
  const QString characters = FromCp932(QByteArray(text, size));
  const QRect box(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  // A rectangle with nothing inside shows nothing, but the text still has its height.
  if (box.isEmpty()) return QFontMetrics(dc->font).height() * (characters.count(u'\n') + 1);
  QPainter painter(&dc->bitmap->image);
  painter.setClipRect(box);
  painter.setFont(dc->font);
  painter.setPen(QColor::fromRgb(ToQRgb(dc->text)));
  QRect drawn;
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, characters, &drawn);
  return drawn.height();
}
