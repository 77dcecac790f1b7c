#include "PackedPicture.h"

#include <array>
#include <memory>
#include <optional>

namespace {

constexpr int kMostPackedColours = 256;

// The colours of a picture's pixels and the index of each in the table, found through a
// small hash table: the pictures packed here have few colours in long runs.
class ColourTable {
 public:
  // The colour's index, a new one if need be; nothing once the table is full.
  std::optional<uchar> IndexOf(QRgb colour) {
    size_t slot = Hash(colour);
    while (used_[slot]) {
      if (colours_[slot] == colour) return indexes_[slot];
      slot = (slot + 1) % kSlots;
    }
    if (table_.size() == kMostPackedColours) return std::nullopt;
    used_[slot] = true;
    colours_[slot] = colour;
    indexes_[slot] = static_cast<uchar>(table_.size());
    table_.append(colour);
    return indexes_[slot];
  }
  const QList<QRgb>& Colours() const { return table_; }

 private:
  // Twice the most colours, so that a probe ends soon.
  static constexpr size_t kSlots = 2 * kMostPackedColours;
  static size_t Hash(QRgb colour) { return (colour * 2654435761u) >> 23 & (kSlots - 1); }

  std::array<bool, kSlots> used_{};
  std::array<QRgb, kSlots> colours_{};
  std::array<uchar, kSlots> indexes_{};
  QList<QRgb> table_;
};

// The bitmap's pixels as indexes into a table of its colours; null when it has more
// colours than a byte can tell.
QImage Indexed(const QImage& image) {
  if (image.format() != QImage::Format_RGB32) return QImage();
  QImage indexed(image.size(), QImage::Format_Indexed8);
  if (indexed.isNull()) return QImage();
  ColourTable table;
  for (int y = 0; y < image.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uchar* to = indexed.scanLine(y);
    QRgb last = 0;
    uchar lastIndex = 0;
    for (int x = 0; x < image.width(); ++x) {
      if (x == 0 || from[x] != last) {
        // A colour bitmap's pixels are opaque; a table of colours that were not would be
        // made opaque when unpacked.
        if (qAlpha(from[x]) != 0xFF) return QImage();
        const std::optional<uchar> index = table.IndexOf(from[x]);
        if (!index) return QImage();
        last = from[x];
        lastIndex = *index;
      }
      to[x] = lastIndex;
    }
  }
  indexed.setColorTable(table.Colours());
  return indexed;
}

}  // namespace

PackedPicture::PackedPicture(const Picture& picture) {
  if (picture.Type() == PictureKind::Bitmap) indexed_ = Indexed(picture.Bitmap()->image);
  if (indexed_.isNull()) picture_ = picture;
}

Picture PackedPicture::Unpack() const {
  if (indexed_.isNull()) return picture_;
  return Picture::FromBitmap(CreateBitmapFromImage(indexed_));
}

std::function<Picture()> LoadOnceKeepPacked(std::function<Picture()> load) {
  auto packed = std::make_shared<std::optional<PackedPicture>>();
  return [load = std::move(load), packed] {
    if (*packed) return (*packed)->Unpack();
    Picture picture = load();
    packed->emplace(picture);
    return picture;
  };
}
