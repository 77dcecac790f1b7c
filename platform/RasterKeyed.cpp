#include "RasterKeyed.h"

#include <algorithm>
#include <vector>

#include "RasterClip.h"
#include "RasterKeyedRows.h"

namespace raster {
namespace {

// A pixel of the drawn block that the picture does not fill: a new colour bitmap's black.
constexpr QRgb kUnfilled = kOpaqueBlack;

// One axis of the drawn block: the positions [filledFrom, filledTo) show the picture, the
// others nothing. A filled position shows the picture's position first + step * (its
// distance from filledFrom) when the picture is taken one for one (step 1, or -1 for a
// mirror), or map[its distance from filledFrom] when it is scaled (step 0). Drawn at its own
// size or mirrored whole, the picture needs no map, which would cost more to build than
// the pixels of a sprite take to key.
struct BlockAxis {
  int length = 0;
  int filledFrom = 0, filledTo = 0;
  int first = 0, step = 1;
  std::vector<int> map;
  bool scaledUp = false;  // the map steps by 0 or 1

  int PictureAt(int position) const {
    const int k = position - filledFrom;
    return step != 0 ? first + step * k : map[static_cast<size_t>(k)];
  }
};

// Takes the map of a copy's axis whose steps run one for one as a run.
BlockAxis AxisFromMap(int length, AxisMap filled) {
  BlockAxis axis;
  axis.length = length;
  axis.filledFrom = axis.filledTo = filled.first;
  if (filled.source.empty()) return axis;
  axis.filledTo = filled.first + static_cast<int>(filled.source.size());
  axis.first = filled.source.front();
  const auto stepsBy = [&](int step) {
    for (size_t i = 1; i < filled.source.size(); ++i) {
      if (filled.source[i] != filled.source[i - 1] + step) return false;
    }
    return true;
  };
  if (stepsBy(1)) {
    axis.step = 1;
  } else if (stepsBy(-1)) {
    axis.step = -1;
  } else {
    axis.step = 0;
    axis.scaledUp =
        std::adjacent_find(filled.source.begin(), filled.source.end(),
                           [](int a, int b) { return b < a || b > a + 1; }) == filled.source.end();
    axis.map = std::move(filled.source);
  }
  return axis;
}

// The axis of a copy of length copyLength (negative: mirrored, dst then its last position)
// from a picture axis of pictureLength into a block of blockLength.
BlockAxis AxisOf(int dst, int copyLength, int pictureLength, int blockLength) {
  const bool wholeAndOneForOne =
      blockLength == pictureLength && ((copyLength == pictureLength && dst == 0) ||
                                       (copyLength == -pictureLength && dst == pictureLength - 1));
  if (wholeAndOneForOne) {
    BlockAxis axis;
    axis.length = axis.filledTo = blockLength;
    axis.step = copyLength > 0 ? 1 : -1;
    axis.first = copyLength > 0 ? 0 : pictureLength - 1;
    return axis;
  }
  return AxisFromMap(blockLength,
                     MapAxis(dst, copyLength, 0, pictureLength, blockLength, pictureLength));
}

// The block's axes: scaled from the picture's, or at its own size with the columns of a
// copy of width `width` whose last column is the picture's last.
struct Block {
  BlockAxis columns;
  BlockAxis rows;
};

Block BlockOf(int width, int height, int bw, int bh) {
  if (width > 0 && height > 0) {
    return {AxisOf(0, width, bw, width), AxisOf(0, height, bh, height)};
  }
  return {AxisOf(bw - 1, width, bw, bw), AxisOf(0, bh, bh, bh)};
}

// The block columns [from, to) that one destination row draws, after clipping, and of
// those the ones the picture fills.
struct RowPlan {
  int from, to;
  int filledFrom, filledTo;
};

RowPlan PlanOf(const BlockAxis& columns, int from, int to) {
  const int filledFrom = std::min(std::max(from, columns.filledFrom), to);
  const int filledTo = std::max(std::min(to, columns.filledTo), filledFrom);
  return {from, to, filledFrom, filledTo};
}

// Draws the rows of the block; a scaled row is gathered once into scaled, then keyed as
// one run, and kept for the next destination row when that shows the same picture row.
class RowDrawer {
 public:
  RowDrawer(const BlockAxis& columns, const RowPlan& plan, int pictureWidth, QRgb key)
      : columns_(columns),
        plan_(plan),
        pictureWidth_(pictureWidth),
        key_(key),
        rows_(ChosenKeyedRows()) {
    if (columns.step == 0) scaled_.resize(static_cast<size_t>(plan.filledTo - plan.filledFrom));
  }

  // d is the destination pixel of block column plan.from; s the picture row the block row
  // shows, or null for a row the picture does not fill.
  void Draw(QRgb* d, const QRgb* s) {
    if (s == nullptr) {
      Unfilled(d, plan_.from, plan_.to);
      return;
    }
    Unfilled(d, plan_.from, plan_.filledFrom);
    const int n = plan_.filledTo - plan_.filledFrom;
    if (n > 0) {
      QRgb* to = d + (plan_.filledFrom - plan_.from);
      const QRgb* from = s + columns_.PictureAt(plan_.filledFrom);
      switch (columns_.step) {
        case 1:
          rows_.rightwards(to, from, n, key_);
          break;
        case -1:
          rows_.leftwards(to, from, n, key_);
          break;
        default:
          rows_.rightwards(to, ScaledRow(s), n, key_);
          break;
      }
    }
    Unfilled(d, plan_.filledTo, plan_.to);
  }

 private:
  void Unfilled(QRgb* d, int from, int to) const {
    for (int c = from; c < to; ++c)
      d[c - plan_.from] = KeyedPixel(d[c - plan_.from], kUnfilled, key_);
  }

  const QRgb* ScaledRow(const QRgb* s) {
    if (s != scaledFrom_) {
      const int* map = columns_.map.data() + (plan_.filledFrom - columns_.filledFrom);
      const int n = static_cast<int>(scaled_.size());
      if (columns_.scaledUp) {
        rows_.scaledUp(scaled_.data(), s, map, n, pictureWidth_);
      } else {
        for (int i = 0; i < n; ++i) scaled_[static_cast<size_t>(i)] = s[map[i]];
      }
      scaledFrom_ = s;
    }
    return scaled_.data();
  }

  const BlockAxis& columns_;
  const RowPlan plan_;
  const int pictureWidth_;
  const QRgb key_;
  const KeyedRows& rows_;
  std::vector<QRgb> scaled_;
  const QRgb* scaledFrom_ = nullptr;
};

}  // namespace

void KeyedBlit(GdiBitmap& dst, int x, int y, int width, int height, const GdiBitmap& picture,
               QRgb key) {
  const int bw = picture.image.width();
  const int bh = picture.image.height();
  if (dst.monochrome || picture.monochrome || bw <= 0 || bh <= 0) return;
  const Block block = BlockOf(width, height, bw, bh);
  const Span across = ClipSpan(x, 0, block.columns.length, dst.image.width(), block.columns.length);
  const Span down = ClipSpan(y, 0, block.rows.length, dst.image.height(), block.rows.length);
  if (across.length <= 0 || down.length <= 0) return;

  // Drawing a bitmap onto itself reads the picture as it was before.
  const QImage source = picture.image;
  OwnPixels(dst, false);

  RowDrawer drawer(block.columns, PlanOf(block.columns, across.src, across.src + across.length), bw,
                   key & kRgbBits);
  uchar* dstBits = dst.image.bits();
  const qsizetype dstStride = dst.image.bytesPerLine();
  const uchar* srcBits = source.constBits();
  const qsizetype srcStride = source.bytesPerLine();
  const BlockAxis& rows = block.rows;
  for (int r = 0; r < down.length; ++r) {
    const int blockRow = down.src + r;
    auto* d = reinterpret_cast<QRgb*>(dstBits + (down.dst + r) * dstStride) + across.dst;
    const bool filled = blockRow >= rows.filledFrom && blockRow < rows.filledTo;
    const auto* s =
        filled ? reinterpret_cast<const QRgb*>(srcBits + rows.PictureAt(blockRow) * srcStride)
               : nullptr;
    drawer.Draw(d, s);
  }
}

}  // namespace raster
