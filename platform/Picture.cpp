#include "Picture.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "RuntimeError.h"

namespace {

// The formats a picture file may hold, as the image reader names them when it reads the
// content. Everything else, PNG included, is no picture here.
constexpr std::array<const char*, 3> kBitmapFormats = {"bmp", "gif", "jpeg"};
constexpr const char* kIconFormat = "ico";

bool IsBitmapFormat(const QByteArray& format) {
  return std::any_of(kBitmapFormats.begin(), kBitmapFormats.end(),
                     [&format](const char* name) { return format == name; });
}

QList<QImage> ReadAllImages(QImageReader& reader) {
  QList<QImage> images;
  const int count = std::max(reader.imageCount(), 1);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (!image.isNull()) images.append(image);
  }
  return images;
}

// The icon's own picture is the image nearest the standard 32 x 32 icon, the first such
// one when the file holds several.
const QImage& StandardIconImage(const QList<QImage>& images) {
  constexpr int kStandardIconSize = 32;
  const auto distance = [](const QImage& image) {
    return std::abs(image.width() - kStandardIconSize) +
           std::abs(image.height() - kStandardIconSize);
  };
  const QImage* best = &images.front();
  for (const QImage& image : images) {
    if (distance(image) < distance(*best)) best = &image;
  }
  return *best;
}

}  // namespace

Picture Picture::FromBitmap(HBITMAP bitmap) {
  Picture picture;
  if (bitmap == nullptr) return picture;
  picture.kind_ = PictureKind::Bitmap;
  picture.bitmap_ = std::shared_ptr<GdiBitmap>(bitmap, [](HBITMAP b) { DeleteObject(b); });
  return picture;
}

Picture Picture::FromIcon(HICON icon) {
  Picture picture;
  if (icon == nullptr) return picture;
  picture.kind_ = PictureKind::Icon;
  picture.icon_ = std::shared_ptr<GdiIcon>(icon, [](HICON i) { DestroyIcon(i); });
  return picture;
}

Picture Picture::Metafile() {
  Picture picture;
  picture.kind_ = PictureKind::Metafile;
  return picture;
}

void* Picture::Handle() const {
  if (bitmap_) return bitmap_.get();
  if (icon_) return icon_.get();
  return nullptr;
}

HBITMAP Picture::Bitmap() const {
  return bitmap_.get();
}
HICON Picture::Icon() const {
  return icon_.get();
}

int Picture::Width() const {
  if (bitmap_) return bitmap_->image.width();
  if (icon_) return icon_->image.width();
  return 0;
}

int Picture::Height() const {
  if (bitmap_) return bitmap_->image.height();
  if (icon_) return icon_->image.height();
  return 0;
}

Picture LoadPicture(const QString& path) {
  if (!QFileInfo(path).isFile()) throw RuntimeError(RuntimeError::kFileNotFound, path);
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format();
  if (format == kIconFormat) {
    const QList<QImage> images = ReadAllImages(reader);
    if (images.isEmpty()) throw RuntimeError(RuntimeError::kInvalidPicture, path);
    return Picture::FromIcon(CreateIconFromImage(StandardIconImage(images), images));
  }
  if (!IsBitmapFormat(format)) throw RuntimeError(RuntimeError::kInvalidPicture, path);
  const QImage image = reader.read();
  if (image.isNull()) throw RuntimeError(RuntimeError::kInvalidPicture, path);
  return Picture::FromBitmap(CreateBitmapFromImage(image));
}
