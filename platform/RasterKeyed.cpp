#include "RasterKeyed.h"

#include <algorithm>
#include <array>
#include <vector>

#include "RasterClip.h"
#include "RasterKeyedRows.h"
#include "RasterRuns.h"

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

// to[i] = s[map[i]] for i < n, where s holds the pixels of a picture row up to sourceLength
// and map is that of the block's scaled columns.
void GatherScaled(const KeyedRows& rows, QRgb* to, const QRgb* s, const BlockAxis& columns,
                  const int* map, int n, int sourceLength) {
  if (columns.scaledUp) {
    rows.scaledUp(to, s, map, n, sourceLength);
  } else {
    for (int i = 0; i < n; ++i) to[i] = s[map[i]];
  }
}

// The picture's rows as the keyed rows meet them: its 32-bit pixels, rows stride apart.
// A source gives the row a block row shows (Row, null for none), keys a run of it starting
// at a picture column against the destination either way, and gathers a scaled row of it
// as the pixels it shows, which are then keyed as a row of a colour bitmap.
struct ColourSource {
  using Row = const QRgb*;
  const KeyedRows& rows;
  QRgb key;
  const uchar* bits;
  qsizetype stride;

  Row RowAt(int y) const { return reinterpret_cast<const QRgb*>(bits + y * stride); }
  void Rightwards(QRgb* out, const QRgb* d, Row s, int column, int n) const {
    rows.rightwards(out, d, s + column, n, key);
  }
  void Leftwards(QRgb* out, const QRgb* d, Row s, int column, int n) const {
    rows.leftwards(out, d, s + column, n, key);
  }
  void Gather(QRgb* to, Row s, const BlockAxis& columns, const int* map, int n,
              int pictureWidth) const {
    GatherScaled(rows, to, s, columns, map, n, pictureWidth);
  }
};

// The picture's rows as runs of colour indexes (IndexRuns). The pixels that the runs of
// the columns a row draws give are laid into a row of scratch, which the keyed rows then
// read as they read a colour bitmap's: a scratch row is a few hundred bytes and stays in
// the cache. Runs are laid a block at a time, each block whole, whatever the run's length
// (the run after it lays its own pixels over what a block laid past its end): a sprite's
// runs are a few pixels long, and a block costs less than the branches that would stop
// it at the run's end. A scaled row is gathered from the pixels of the columns it reads,
// laid once, as a colour bitmap's row is.
struct RunsSource {
  static constexpr int kBlock = IndexRuns::kReadPast;
  using Row = const uchar*;  // the row's code
  const KeyedRows& rows;
  QRgb key;
  const QRgb* colours;  // 256 of them
  std::vector<QRgb>& pixels;
  const IndexRuns& runs;

  Row RowAt(int y) const { return runs.RowCode(y); }
  // out[i] meets picture column column + i.
  void Rightwards(QRgb* out, const QRgb* d, Row s, int column, int n) const {
    rows.rightwards(out, d, Laid(s, column, column + n) + column, n, key);
  }
  // out[i] meets picture column column - i, a mirror.
  void Leftwards(QRgb* out, const QRgb* d, Row s, int column, int n) const {
    rows.leftwards(out, d, Laid(s, column - n + 1, column + 1) + column, n, key);
  }
  // The map moves one way along the row, so the columns it reads lie between its ends.
  void Gather(QRgb* to, Row s, const BlockAxis& columns, const int* map, int n, int) const {
    const int from = std::min(map[0], map[n - 1]);
    const int end = std::max(map[0], map[n - 1]) + 1;
    GatherScaled(rows, to, Laid(s, from, end), columns, map, n, end);
  }

 private:
  // The pixels of the picture columns [from, to) of row s, laid in a row of scratch at
  // their columns. A block laid past a run's end lies where the columns after it are laid
  // next, or in the kBlock pixels of scratch past the last column.
  const QRgb* Laid(Row s, int from, int to) const {
    const auto size = static_cast<size_t>(to + kBlock);
    if (pixels.size() < size) pixels.resize(size);
    QRgb* const at = pixels.data();
    ForEachRunIn(
        s, from, to,
        [this, at](int c, int length, const uchar* given) {
          // Indexes as they are come a few at a time: laid four at once.
          for (int k = 0; k < length; k += 4) {
            at[c + k] = colours[given[k]];
            at[c + k + 1] = colours[given[k + 1]];
            at[c + k + 2] = colours[given[k + 2]];
            at[c + k + 3] = colours[given[k + 3]];
          }
        },
        [this, at](int c, int length, uchar index) {
          const QRgb colour = colours[index];
          for (int k = 0; k < length; k += kBlock) {
            for (int i = 0; i < kBlock; ++i) at[c + k + i] = colour;
          }
        });
    return at;
  }
};

// Draws the rows of the block; a scaled row is gathered once into scaled, then keyed as
// one run, and kept for the next destination row when that shows the same picture row.
template <typename Source>
class RowDrawer {
 public:
  using Row = typename Source::Row;

  RowDrawer(const BlockAxis& columns, const RowPlan& plan, int pictureWidth, const Source& source)
      : columns_(columns), plan_(plan), pictureWidth_(pictureWidth), source_(source) {
    if (columns.step == 0) scaled_.resize(static_cast<size_t>(plan.filledTo - plan.filledFrom));
  }

  // d is the destination pixel of block column plan.from, out where its keyed value goes
  // (d itself, or the bitmap's new pixels); s the picture row the block row shows, or null
  // for a row the picture does not fill.
  void Draw(QRgb* out, const QRgb* d, Row s) {
    if (s == nullptr) {
      Unfilled(out, d, plan_.from, plan_.to);
      return;
    }
    Unfilled(out, d, plan_.from, plan_.filledFrom);
    const int n = plan_.filledTo - plan_.filledFrom;
    if (n > 0) {
      const int at = plan_.filledFrom - plan_.from;
      const int column = columns_.step != 0 ? columns_.PictureAt(plan_.filledFrom) : 0;
      switch (columns_.step) {
        case 1:
          source_.Rightwards(out + at, d + at, s, column, n);
          break;
        case -1:
          source_.Leftwards(out + at, d + at, s, column, n);
          break;
        default:
          source_.rows.rightwards(out + at, d + at, ScaledRow(s), n, source_.key);
          break;
      }
    }
    Unfilled(out, d, plan_.filledTo, plan_.to);
  }

 private:
  void Unfilled(QRgb* out, const QRgb* d, int from, int to) const {
    for (int c = from - plan_.from; c < to - plan_.from; ++c) {
      out[c] = KeyedPixel(d[c], kUnfilled, source_.key);
    }
  }

  const QRgb* ScaledRow(Row s) {
    if (s != scaledFrom_) {
      const int* map = columns_.map.data() + (plan_.filledFrom - columns_.filledFrom);
      source_.Gather(scaled_.data(), s, columns_, map, static_cast<int>(scaled_.size()),
                     pictureWidth_);
      scaledFrom_ = s;
    }
    return scaled_.data();
  }

  const BlockAxis& columns_;
  const RowPlan plan_;
  const int pictureWidth_;
  const Source source_;
  std::vector<QRgb> scaled_;
  Row scaledFrom_ = nullptr;
};

// Where the block lands in the destination, after clipping, and the picture row each of
// its destination rows shows.
template <typename Source>
struct Landing {
  Span across, down;
  const BlockAxis& rows;
  const Source& source;

  typename Source::Row PictureRow(int r) const {
    const int blockRow = down.src + r;
    if (blockRow < rows.filledFrom || blockRow >= rows.filledTo) return nullptr;
    return source.RowAt(rows.PictureAt(blockRow));
  }
};

// Keys the block's rows over ground's pixels at the same place into image's own pixels;
// ground is image itself unless the block is laid on pixels copied from elsewhere. By the
// time a slot is drawn the player has read a message, and the rows of the stage are mostly
// out of the cache: the rows a little ahead are asked for while this one is keyed.
template <typename Drawer, typename Source>
void DrawInPlace(QImage& image, const QImage& ground, const Landing<Source>& at, Drawer& drawer) {
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  constexpr int kAhead = 2;
  const size_t rowBytes = static_cast<size_t>(at.across.length) * sizeof(QRgb);
  // Keyed over its own pixels, the image is read where it was just drawn or copied to.
  const bool coldGround = ground.constBits() != image.constBits();
  for (int r = 0; r < at.down.length; ++r) {
    const int row = at.down.dst + r;
    auto* out = reinterpret_cast<QRgb*>(bits + row * stride) + at.across.dst;
    if (coldGround && r + kAhead < at.down.length) {
      const auto* nextOut = reinterpret_cast<const char*>(out) + kAhead * stride;
      const auto* nextGround =
          reinterpret_cast<const char*>(ColourRow(ground, row + kAhead) + at.across.dst);
      for (size_t b = 0; b < rowBytes; b += 64) {
        __builtin_prefetch(nextOut + b, 1);
        __builtin_prefetch(nextGround + b, 0);
      }
    }
    drawer.Draw(out, ColourRow(ground, row) + at.across.dst, at.PictureRow(r));
  }
}

// Keys the block's rows over ground's into own and copies what lies outside the block
// from before.
template <typename Drawer, typename Source>
void DrawInto(QImage& own, const QImage& before, const QImage& ground, const Landing<Source>& at,
              Drawer& drawer) {
  const int width = before.width();
  const int left = at.across.dst;
  const int right = at.across.dst + at.across.length;
  for (int row = 0; row < before.height(); ++row) {
    const QRgb* d = ColourRow(before, row);
    QRgb* out = ColourRow(own, row);
    const int r = row - at.down.dst;
    if (r < 0 || r >= at.down.length) {
      std::copy(d, d + width, out);
      continue;
    }
    std::copy(d, d + left, out);
    std::copy(d + right, d + width, out + right);
    drawer.Draw(out + left, ColourRow(ground, row) + left, at.PictureRow(r));
  }
}

// The keyed draw of a picture of bw x bh pixels whose rows source gives, over ground's
// pixels (dst's own, or those of a bitmap of its size).
template <typename Source>
void KeyedBlitOf(GdiBitmap& dst, const QImage& ground, int x, int y, int width, int height, int bw,
                 int bh, const Source& source) {
  if (bw <= 0 || bh <= 0) return;
  const Block block = BlockOf(width, height, bw, bh);
  const Span across = ClipSpan(x, 0, block.columns.length, dst.image.width(), block.columns.length);
  const Span down = ClipSpan(y, 0, block.rows.length, dst.image.height(), block.rows.length);
  if (across.length <= 0 || down.length <= 0) return;

  const Landing<Source> at{across, down, block.rows, source};
  RowDrawer<Source> drawer(
      block.columns, PlanOf(block.columns, across.src, across.src + across.length), bw, source);

  // A destination whose pixels are shared (a whole copy may share the source's) gets
  // pixels of its own here: the block's rows are keyed from the shared pixels straight into
  // the new ones and only what lies outside the block is copied, so that the draw reads the
  // destination once instead of copying it whole first.
  if (OwnsItsPixels(dst.image)) {
    dst.drawnPixels = dst.image.bits();
    DrawInPlace(dst.image, ground, at, drawer);
    return;
  }
  QImage own = NewPixels(dst.image.size(), dst.image.format());
  DrawInto(own, dst.image, ground, at, drawer);
  dst.image = std::move(own);
  dst.drawnPixels = dst.image.constBits();
}

// The pixel each of the 256 indexes gives when the indexed picture is made a colour bitmap
// (CreateBitmapFromImage): the conversion itself tells, for every index, those past the
// table included.
std::array<QRgb, 256> ColoursOfIndexes(const QList<QRgb>& table) {
  QImage indexes(256, 1, QImage::Format_Indexed8);
  indexes.setColorTable(table);
  uchar* row = indexes.scanLine(0);
  for (int i = 0; i < 256; ++i) row[i] = static_cast<uchar>(i);
  const QImage pixels = ConvertedPixels(indexes, QImage::Format_RGB32);
  std::array<QRgb, 256> colours;
  std::copy_n(ColourRow(pixels, 0), 256, colours.begin());
  return colours;
}

bool CanBeGroundOf(const GdiBitmap* ground, const GdiBitmap& dst) {
  return ground == nullptr || (!ground->monochrome && ground->image.size() == dst.image.size() &&
                               ground->image.format() == dst.image.format());
}

// The keyed draw over ground's pixels, read as they were before the draw (ground may be dst
// itself, or share its pixels), or over dst's own when there is no ground.
template <typename Source>
void KeyedBlitOver(GdiBitmap& dst, const GdiBitmap* ground, int x, int y, int width, int height,
                   int bw, int bh, const Source& source) {
  const QImage groundPixels = ground != nullptr && ground != &dst ? ground->image : QImage();
  KeyedBlitOf(dst, groundPixels.isNull() ? dst.image : groundPixels, x, y, width, height, bw, bh,
              source);
}

}  // namespace

bool KeyedBlit(GdiBitmap& dst, int x, int y, int width, int height, const GdiBitmap& picture,
               QRgb key, const GdiBitmap* ground) {
  if (dst.monochrome || picture.monochrome || !CanBeGroundOf(ground, dst)) return false;
  // Over a ground, an empty picture would leave the ground uncopied.
  if (picture.image.isNull()) return ground == nullptr;
  // Drawing a bitmap onto itself reads the picture as it was before.
  const QImage source = picture.image;
  KeyedBlitOver(
      dst, ground, x, y, width, height, source.width(), source.height(),
      ColourSource{ChosenKeyedRows(), key & kRgbBits, source.constBits(), source.bytesPerLine()});
  return true;
}

bool KeyedBlitRuns(GdiBitmap& dst, int x, int y, int width, int height, const IndexRuns& runs,
                   QRgb key, const GdiBitmap* ground) {
  if (dst.monochrome || !CanBeGroundOf(ground, dst)) return false;
  if (runs.IsNull()) return ground == nullptr;
  const std::array<QRgb, 256> colours = ColoursOfIndexes(runs.ColourTable());
  std::vector<QRgb> pixels;
  KeyedBlitOver(dst, ground, x, y, width, height, runs.Width(), runs.Height(),
                RunsSource{ChosenKeyedRows(), key & kRgbBits, colours.data(), pixels, runs});
  return true;
}

}  // namespace raster
