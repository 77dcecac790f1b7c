#include "StoredPicture.h"

#include <QHash>
#include <QList>
#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr int kMostTableColours = 256;

// The colours met so far and their indices, in a table with room for four times as many
// colours as can come, so that a look-up rarely takes more than one step: pictures are
// read a pixel at a time, and the window's start waits for them.
class ColourIndex {
 public:
  // The index of colour, given the next free one when it is new; none when the table
  // would need more than 256 colours.
  std::optional<uchar> Of(QRgb colour) {
    std::size_t slot = Hash(colour);
    while (used_[slot]) {
      if (colours_[slot] == colour) return indices_[slot];
      slot = (slot + 1) % kSlots;
    }
    if (table_.size() == kMostTableColours) return std::nullopt;
    used_[slot] = true;
    colours_[slot] = colour;
    indices_[slot] = static_cast<uchar>(table_.size());
    table_.append(colour);
    return indices_[slot];
  }

  const QList<QRgb>& Table() const { return table_; }

 private:
  static constexpr std::size_t kSlots = 4 * kMostTableColours;

  static std::size_t Hash(QRgb colour) {
    // Fibonacci hashing: the top bits of the product mix every bit of the colour.
    constexpr std::uint32_t kGolden = 2654435769u;
    constexpr int kSlotBits = 10;
    static_assert(kSlots == std::size_t{1} << kSlotBits);
    return (colour * kGolden) >> (32 - kSlotBits);
  }

  std::array<bool, kSlots> used_{};
  std::array<QRgb, kSlots> colours_{};
  std::array<uchar, kSlots> indices_{};
  QList<QRgb> table_;
};

}  // namespace

QImage WithColourTable(const QImage& picture) {
  const QImage::Format format = picture.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32) return picture;
  QImage indexed(picture.size(), QImage::Format_Indexed8);
  ColourIndex index;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    uchar* indices = indexed.scanLine(y);
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb colour = pixels[x];
      // Qt copies such a pixel as it is, top byte and all; drawn from a table, its top
      // byte would be its alpha.
      if (format == QImage::Format_RGB32 && qAlpha(colour) != 0xff) return picture;
      const std::optional<uchar> found = index.Of(colour);
      if (!found) return picture;
      indices[x] = *found;
    }
  }
  indexed.setColorTable(index.Table());
  return indexed;
}

QImage LoadStoredPicture(const QString& path) {
  // Windows open one another over the same picture (the title's artwork behind the chapter
  // list): while one holds a picture, the others share it. A picture that no window holds
  // any more is let go at the next load.
  static QHash<QString, QImage> held;
  held.removeIf([](const auto& entry) { return entry.value().isDetached(); });
  const auto found = held.constFind(path);
  if (found != held.constEnd()) return *found;
  const QImage picture = WithColourTable(QImage(path));
  if (!picture.isNull()) held.insert(path, picture);
  return picture;
}
