#include "RasterBlit.h"

#include <cstring>
#include <type_traits>

namespace raster {
namespace {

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
    // A bitmap copied whole from the top of one of its width and kind shares the source's
    // pixels until one of the two is drawn into: what it held before is all replaced.
    // The stage, four rows shorter than its pictures, shows them without a copy. Pixels
    // that are drawn on again and again are copied instead, from or into (see DrawnOn).
    const bool ownedDrawnOn = DrawnOn(dst) && OwnsItsPixels(dst.image);
    if (whole && op == Combine::Copy && copy.sx == 0 && copy.sy == 0 && !DrawnOn(src) &&
        !ownedDrawnOn && src.image.width() == dst.image.width() &&
        src.image.height() >= dst.image.height() && src.image.format() == dst.image.format()) {
      dst.image = SharedTopRows(src.image, dst.image.height());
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
void BlitAny(GdiBitmap& dst, const CopyColours& colours, const GdiBitmap& src, const Copy& copy,
             Combine op) {
  if (&dst == &src) {
    // Source and destination may overlap: read the pixels as they were before the copy.
    // Sharing them is enough, since the destination takes pixels of its own to draw into.
    const GdiBitmap before{src.image, src.monochrome};
    BlitAny(dst, colours, before, copy, op);
    return;
  }
  if (!src.monochrome && !dst.monochrome) {
    Run<QRgb, QRgb>(dst, src, copy, op, SameColour{});
  } else if (!src.monochrome) {
    Run<uint8_t, QRgb>(dst, src, copy, op, ColourToBit{colours.sourceBack & kRgbBits});
  } else if (!dst.monochrome) {
    Run<QRgb, uint8_t>(dst, src, copy, op, BitToColour{colours.destBack, colours.destText});
  } else {
    Run<uint8_t, uint8_t>(dst, src, copy, op, SameBit{});
  }
}

}  // namespace

void Blit(GdiBitmap& dst, const CopyColours& colours, const GdiBitmap& src,
          const UnscaledCopy& copy, Combine op) {
  BlitAny(dst, colours, src, copy, op);
}

void Blit(GdiBitmap& dst, const CopyColours& colours, const GdiBitmap& src, const ScaledCopy& copy,
          Combine op) {
  BlitAny(dst, colours, src, copy, op);
}

}  // namespace raster
