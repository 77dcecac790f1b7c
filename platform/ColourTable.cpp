#include "ColourTable.h"

#include <QList>
#include <array>
#include <cstddef>

namespace {

constexpr int kMostColours = 256;

// The colours of a picture's pixels and the index of each in the table, found through a
// small hash table, since pictures are read a pixel at a time and windows and the stage
// wait for them.
class ColourIndex {
 public:
  // The colour's index, a new one if need be; nothing once the table is full.
  std::optional<uchar> Of(QRgb colour) {
    std::size_t slot = Hash(colour);
    while (used_[slot]) {
      if (colours_[slot] == colour) return indexes_[slot];
      slot = (slot + 1) % kSlots;
    }
    if (table_.size() == kMostColours) return std::nullopt;
    used_[slot] = true;
    colours_[slot] = colour;
    indexes_[slot] = static_cast<uchar>(table_.size());
    table_.append(colour);
    return indexes_[slot];
  }
  const QList<QRgb>& Colours() const { return table_; }

 private:
  // Twice the most colours, so that a probe ends soon.
  static constexpr std::size_t kSlots = 2 * kMostColours;
  static std::size_t Hash(QRgb colour) { return (colour * 2654435761u) >> 23 & (kSlots - 1); }

  std::array<bool, kSlots> used_{};
  std::array<QRgb, kSlots> colours_{};
  std::array<uchar, kSlots> indexes_{};
  QList<QRgb> table_;
};

}  // namespace

std::optional<QImage> WithColourTable(const QImage& picture) {
  const QImage::Format format = picture.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32) return std::nullopt;
  QImage indexed(picture.size(), QImage::Format_Indexed8);
  if (indexed.isNull()) return std::nullopt;
  ColourIndex index;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    uchar* indices = indexed.scanLine(y);
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb colour = pixels[x];
      if (format == QImage::Format_RGB32 && qAlpha(colour) != 0xff) return std::nullopt;
      const std::optional<uchar> found = index.Of(colour);
      if (!found) return std::nullopt;
      indices[x] = *found;
    }
  }
  indexed.setColorTable(index.Colours());
  return indexed;
}
