#include "RasterTextCells.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "RasterBitmap.h"

namespace raster {

namespace {

// A byte tells this many colours apart.
constexpr qsizetype kMostColours = 256;

// The colours met so far and the index of each, found by a small open hash rather than a
// search of the list for every pixel.
class ColourIndices {
 public:
  ColourIndices() { slots_.fill(kNone); }

  // The index of colour, a new one when it is new; nothing when a byte can tell no more.
  std::optional<uchar> Of(QRgb colour) {
    size_t slot = (colour * kSpread >> kSpreadShift) % kSlots;
    while (slots_[slot] != kNone) {
      if (colours_[slots_[slot]] == colour) return static_cast<uchar>(slots_[slot]);
      slot = (slot + 1) % kSlots;
    }
    if (count_ == kMostColours) return std::nullopt;
    colours_[count_] = colour;
    slots_[slot] = static_cast<int16_t>(count_);
    return static_cast<uchar>(count_++);
  }
  QList<QRgb> Colours() const { return QList<QRgb>(colours_.begin(), colours_.begin() + count_); }

 private:
  static constexpr size_t kSlots = 2 * kMostColours;  // never more than half full
  static constexpr uint32_t kSpread = 2654435761u;    // Knuth's multiplicative hash
  static constexpr int kSpreadShift = 16;
  static constexpr int16_t kNone = -1;
  std::array<QRgb, kMostColours> colours_;
  std::array<int16_t, kSlots> slots_;
  qsizetype count_ = 0;
};

}  // namespace

std::optional<QRgb> GroundOf(const QImage& image, const QRect& area) {
  if (area.isEmpty() || !image.rect().contains(area)) return std::nullopt;
  const QRgb ground = ColourRow(image, area.top())[area.left()];
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* row = ColourRow(image, y) + area.left();
    if (!std::all_of(row, row + area.width(), [ground](QRgb pixel) { return pixel == ground; })) {
      return std::nullopt;
    }
  }
  return ground;
}

std::optional<DrawnCell> CellOf(const QImage& image, const QRect& changed, QPoint origin) {
  DrawnCell cell;
  if (changed.isEmpty()) return cell;
  cell.changed = changed.translated(-origin);
  cell.indices.resize(static_cast<qsizetype>(changed.width()) * changed.height());
  auto* index = reinterpret_cast<uchar*>(cell.indices.data());
  ColourIndices indices;
  for (int y = changed.top(); y <= changed.bottom(); ++y) {
    const QRgb* row = ColourRow(image, y) + changed.left();
    for (int x = 0; x < changed.width(); ++x) {
      const std::optional<uchar> found = indices.Of(row[x]);
      if (!found) return std::nullopt;
      *index++ = *found;
    }
  }
  cell.colours = indices.Colours();
  return cell;
}

QRect PutCell(QImage& image, const DrawnCell& cell, QPoint origin) {
  if (cell.changed.isEmpty()) return QRect();
  const QRect changed = cell.changed.translated(origin);
  const auto* index = reinterpret_cast<const uchar*>(cell.indices.constData());
  const QRgb* colours = cell.colours.constData();
  for (int y = changed.top(); y <= changed.bottom(); ++y) {
    QRgb* row = ColourRow(image, y) + changed.left();
    for (int x = 0; x < changed.width(); ++x) row[x] = colours[*index++];
  }
  return changed;
}

const DrawnCell* DrawnCells::Find(const QString& text, QRgb colour, QRgb ground) const {
  const auto found = cells_.constFind(Key{text, colour, ground});
  return found == cells_.constEnd() ? nullptr : &found.value();
}

void DrawnCells::Keep(const QString& text, QRgb colour, QRgb ground, DrawnCell cell) {
  if (cells_.size() >= kMostCells) cells_.clear();
  cells_.insert(Key{text, colour, ground}, std::move(cell));
}

}  // namespace raster
