#include "PackedPicture.h"

#include <memory>
#include <optional>

#include "ColourTable.h"

namespace {

// The runs of the bitmap's pixels as indexes into a table of its colours; null when it has
// more colours than a byte can tell. A colour bitmap's pixels are opaque.
std::shared_ptr<const raster::IndexRuns> RunsOf(const QImage& image) {
  if (image.isNull() || image.format() != QImage::Format_RGB32) return nullptr;
  const std::optional<QImage> indexed = WithColourTable(image);
  if (!indexed) return nullptr;
  return std::make_shared<const raster::IndexRuns>(raster::IndexRuns::Of(*indexed));
}

}  // namespace

PackedPicture::PackedPicture(const Picture& picture) {
  if (picture.Runs() != nullptr) {
    runs_ = picture.Runs();
  } else if (picture.Type() == PictureKind::Bitmap) {
    runs_ = RunsOf(picture.Bitmap()->image);
  }
  if (runs_ == nullptr) picture_ = picture;
}

Picture PackedPicture::Unpack() const {
  if (runs_ == nullptr) return picture_;
  return Picture::FromRuns(runs_);
}

std::function<Picture()> LoadOnceKeepPacked(std::function<Picture()> load) {
  auto packed = std::make_shared<std::optional<PackedPicture>>();
  return [load = std::move(load), packed] {
    // The decoded pixels go as soon as they are packed: the packed picture gives the same.
    if (!*packed) packed->emplace(load());
    return (*packed)->Unpack();
  };
}
