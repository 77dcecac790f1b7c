#include "PackedPicture.h"

#include <memory>
#include <optional>

#include "ColourTable.h"

namespace {

// The bitmap's pixels as indexes into a table of its colours; null when it has more
// colours than a byte can tell. A colour bitmap's pixels are opaque.
QImage Indexed(const QImage& image) {
  if (image.format() != QImage::Format_RGB32) return QImage();
  return WithColourTable(image).value_or(QImage());
}

}  // namespace

PackedPicture::PackedPicture(const Picture& picture) {
  if (picture.Indexed() != nullptr) {
    indexed_ = *picture.Indexed();
  } else if (picture.Type() == PictureKind::Bitmap) {
    indexed_ = Indexed(picture.Bitmap()->image);
  }
  if (indexed_.isNull()) picture_ = picture;
}

Picture PackedPicture::Unpack() const {
  if (indexed_.isNull()) return picture_;
  return Picture::FromIndexed(indexed_);
}

std::function<Picture()> LoadOnceKeepPacked(std::function<Picture()> load) {
  auto packed = std::make_shared<std::optional<PackedPicture>>();
  return [load = std::move(load), packed] {
    // The decoded pixels go as soon as they are packed: the packed picture gives the same.
    if (!*packed) packed->emplace(load());
    return (*packed)->Unpack();
  };
}
