#include "RasterTextCells.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <utility>

#include "ColourTable.h"
#include "RasterBitmap.h"

namespace raster {

std::optional<QRgb> GroundOf(const QImage& image, const QRect& area) {
  if (area.isEmpty() || !image.rect().contains(area)) return std::nullopt;
  const QRgb* first = ColourRow(image, area.top()) + area.left();
  const QRgb ground = first[0];
  if (!std::all_of(first, first + area.width(), [ground](QRgb pixel) { return pixel == ground; })) {
    return std::nullopt;
  }
  // Every other row as the first, compared whole.
  const size_t rowBytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
  for (int y = area.top() + 1; y <= area.bottom(); ++y) {
    if (std::memcmp(ColourRow(image, y) + area.left(), first, rowBytes) != 0) return std::nullopt;
  }
  return ground;
}

std::optional<DrawnCell> CellOf(const QImage& image, const QRect& changed, QPoint origin,
                                std::shared_ptr<ColourIndex> colours) {
  DrawnCell cell;
  if (changed.isEmpty()) return cell;
  cell.changed = changed.translated(-origin);
  // Kept for the rest of the chapter, so made at their size, with no room to grow.
  cell.indices =
      QByteArray(static_cast<qsizetype>(changed.width()) * changed.height(), Qt::Uninitialized);
  auto* index = reinterpret_cast<uchar*>(cell.indices.data());
  // Most pixels are of their left neighbour's colour (the ground between the strokes, the
  // strokes' own ink), so a colour is looked up only where it changes.
  QRgb last = 0;
  std::optional<uchar> lastIndex;
  for (int y = changed.top(); y <= changed.bottom(); ++y) {
    const QRgb* row = ColourRow(image, y) + changed.left();
    for (int x = 0; x < changed.width(); ++x) {
      if (!lastIndex || row[x] != last) {
        last = row[x];
        lastIndex = colours->Of(last);
        if (!lastIndex) return std::nullopt;
      }
      *index++ = *lastIndex;
    }
  }
  cell.colours = std::move(colours);
  return cell;
}

QRect PutCell(QImage& image, const DrawnCell& cell, QPoint origin) {
  if (cell.changed.isEmpty()) return QRect();
  const QRect changed = cell.changed.translated(origin);
  const auto* index = reinterpret_cast<const uchar*>(cell.indices.constData());
  const QRgb* colours = cell.colours->Colours().constData();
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

void DrawnCells::Keep(const QString& text, QRgb colour, QRgb ground, const QImage& image,
                      const QRect& changed, QPoint origin) {
  if (cells_.size() >= kMostCells) Clear();
  std::shared_ptr<ColourIndex>& shared = colours_[{colour, ground}];
  if (!shared) shared = std::make_shared<ColourIndex>();
  // A cell whose colours the shared table has no more room for has a table of its own.
  std::optional<DrawnCell> cell = CellOf(image, changed, origin, shared);
  if (!cell) cell = CellOf(image, changed, origin, std::make_shared<ColourIndex>());
  if (cell) cells_.insert(Key{text, colour, ground}, std::move(*cell));
}

void DrawnCells::Clear() {
  cells_.clear();
  colours_.clear();
}

qsizetype DrawnCells::PixelBytes() const {
  QSet<const ColourIndex*> tables;
  qsizetype bytes = 0;
  for (const DrawnCell& cell : cells_) {
    bytes += cell.indices.size();
    if (cell.colours && !tables.contains(cell.colours.get())) {
      tables.insert(cell.colours.get());
      bytes += cell.colours->Colours().size() * qsizetype{sizeof(QRgb)};
    }
  }
  return bytes;
}

}  // namespace raster
