#include "RasterKeyed.h"

#include <algorithm>
#include <vector>

#include "RasterClip.h"
#include "RasterKeyedRows.h"

namespace raster {
namespace {

// A pixel of the drawn block that the picture does not fill: a new colour bitmap's black.
constexpr QRgb kUnfilled = kOpaqueBlack;
constexpr int kUnmapped = -1;

// For each column (or row) of the drawn block, the picture's column it shows, or kUnmapped.
std::vector<int> BlockAxis(int blockLength, const AxisMap& filled) {
  std::vector<int> axis(static_cast<size_t>(blockLength), kUnmapped);
  for (size_t i = 0; i < filled.source.size(); ++i) {
    axis[static_cast<size_t>(filled.first) + i] = filled.source[i];
  }
  return axis;
}

// The block's axes: scaled from the picture's, or at its own size with the columns of a
// copy of width `width` whose last column is the picture's last.
struct Block {
  std::vector<int> columns;
  std::vector<int> rows;
};

Block BlockOf(int width, int height, int bw, int bh) {
  if (width > 0 && height > 0) {
    return {BlockAxis(width, MapAxis(0, width, 0, bw, width, bw)),
            BlockAxis(height, MapAxis(0, height, 0, bh, height, bh))};
  }
  return {BlockAxis(bw, MapAxis(bw - 1, width, 0, bw, bw, bw)),
          BlockAxis(bh, MapAxis(0, bh, 0, bh, bh, bh))};
}

enum class Run { Rightwards, Leftwards, Scattered };

// How the mapped columns c[from] .. c[to - 1] step through the picture.
Run RunOf(const std::vector<int>& c, size_t from, size_t to) {
  const auto stepsBy = [&](int step) {
    for (size_t i = from + 1; i < to; ++i) {
      if (c[i] != c[i - 1] + step) return false;
    }
    return true;
  };
  if (stepsBy(1)) return Run::Rightwards;
  if (stepsBy(-1)) return Run::Leftwards;
  return Run::Scattered;
}

// The block columns one destination row draws, after clipping, and of those the ones the
// picture fills (always one run).
struct RowPlan {
  size_t from, to;
  size_t mappedFrom, mappedTo;
  Run run;
};

RowPlan PlanOf(const std::vector<int>& columns, size_t from, size_t to) {
  RowPlan plan{from, to, from, from, Run::Rightwards};
  while (plan.mappedFrom < to && columns[plan.mappedFrom] == kUnmapped) ++plan.mappedFrom;
  plan.mappedTo = plan.mappedFrom;
  while (plan.mappedTo < to && columns[plan.mappedTo] != kUnmapped) ++plan.mappedTo;
  plan.run = RunOf(columns, plan.mappedFrom, plan.mappedTo);
  return plan;
}

// d is the destination pixel of block column plan.from; s the picture row the block row
// shows, or null for a row the picture does not fill.
void DrawRow(QRgb* d, const QRgb* s, const std::vector<int>& columns, const RowPlan& plan, QRgb key,
             const KeyedRows& rows) {
  const auto unfilled = [&](size_t from, size_t to) {
    for (size_t c = from; c < to; ++c)
      d[c - plan.from] = KeyedPixel(d[c - plan.from], kUnfilled, key);
  };
  if (s == nullptr) {
    unfilled(plan.from, plan.to);
    return;
  }
  unfilled(plan.from, plan.mappedFrom);
  if (plan.mappedTo > plan.mappedFrom) {
    const int n = static_cast<int>(plan.mappedTo - plan.mappedFrom);
    QRgb* to = d + (plan.mappedFrom - plan.from);
    switch (plan.run) {
      case Run::Rightwards:
        rows.rightwards(to, s + columns[plan.mappedFrom], n, key);
        break;
      case Run::Leftwards:
        rows.leftwards(to, s + columns[plan.mappedFrom], n, key);
        break;
      case Run::Scattered:
        for (size_t c = plan.mappedFrom; c < plan.mappedTo; ++c) {
          to[c - plan.mappedFrom] = KeyedPixel(to[c - plan.mappedFrom], s[columns[c]], key);
        }
        break;
    }
  }
  unfilled(plan.mappedTo, plan.to);
}

}  // namespace

void KeyedBlit(GdiBitmap& dst, int x, int y, int width, int height, const GdiBitmap& picture,
               QRgb key) {
  const int bw = picture.image.width();
  const int bh = picture.image.height();
  if (dst.monochrome || picture.monochrome || bw <= 0 || bh <= 0) return;
  const Block block = BlockOf(width, height, bw, bh);
  const int blockWidth = static_cast<int>(block.columns.size());
  const int blockHeight = static_cast<int>(block.rows.size());
  const Span across = ClipSpan(x, 0, blockWidth, dst.image.width(), blockWidth);
  const Span down = ClipSpan(y, 0, blockHeight, dst.image.height(), blockHeight);
  if (across.length <= 0 || down.length <= 0) return;

  // Drawing a bitmap onto itself reads the picture as it was before.
  const QImage source = picture.image;
  OwnPixels(dst, false);

  const RowPlan plan = PlanOf(block.columns, static_cast<size_t>(across.src),
                              static_cast<size_t>(across.src + across.length));
  const KeyedRows& rows = ChosenKeyedRows();
  const QRgb rgbKey = key & kRgbBits;
  for (int r = 0; r < down.length; ++r) {
    const int blockRow = block.rows[static_cast<size_t>(down.src + r)];
    QRgb* d = ColourRow(dst.image, down.dst + r) + across.dst;
    const QRgb* s = blockRow == kUnmapped ? nullptr : ColourRow(source, blockRow);
    DrawRow(d, s, block.columns, plan, rgbKey, rows);
  }
}

}  // namespace raster
