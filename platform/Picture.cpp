#include "Picture.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "DataFile.h"
#include "GifIndexes.h"
#include "IconDirectory.h"
#include "JpegPixels.h"
#include "RuntimeError.h"

namespace {

// The formats a picture file may hold, as the image reader names them when it reads the
// content. Everything else, PNG included, is no picture here.
constexpr std::array<const char*, 3> kBitmapFormats = {"bmp", "gif", "jpeg"};
constexpr const char* kIconFormat = "ico";

// What one picture may cost once decoded: 4096 x 4096 pixels, and the image reader's own
// limit on the memory of one image. The story's pictures are a small part of that.
constexpr qint64 kMostPicturePixels = qint64{4096} * 4096;
constexpr int kMostPictureMegabytes = 64;
// What all the images of an icon may cost together.
constexpr qint64 kMostIconPixels = qint64{1024} * 1024;

bool IsBitmapFormat(const QByteArray& format) {
  return std::any_of(kBitmapFormats.begin(), kBitmapFormats.end(),
                     [&format](const char* name) { return format == name; });
}

[[noreturn]] void InvalidPicture(const QString& path, const QString& why = {}) {
  throw RuntimeError(RuntimeError::kInvalidPicture, why.isEmpty() ? path : path + u'\n' + why);
}

// The format a picture file's first bytes name. Qt, told it, loads only that format's
// reader; told nothing, it loads every reader it has to look at the content.
QByteArray FormatNamedByItsStart(const QByteArray& bytes) {
  static const QByteArray kIconStart("\0\0\1\0", 4);
  if (bytes.startsWith("BM")) return "bmp";
  if (bytes.startsWith("GIF8")) return "gif";
  if (bytes.startsWith("\xFF\xD8")) return "jpeg";
  if (bytes.startsWith(kIconStart)) return kIconFormat;
  return {};
}

// Sets reader to read bytes, which device holds, and answers their format as Qt tells it
// from the content: the format their start names when that format's reader can read them,
// otherwise what Qt's look with every reader finds.
QByteArray ReadFormat(QImageReader& reader, QIODevice& device, const QByteArray& bytes) {
  reader.setAllocationLimit(kMostPictureMegabytes);
  const QByteArray named = FormatNamedByItsStart(bytes);
  if (!named.isEmpty()) {
    reader.setDevice(&device);
    reader.setAutoDetectImageFormat(false);
    reader.setFormat(named);
    if (reader.canRead()) return named;
    device.seek(0);
  }
  reader.setDevice(&device);
  reader.setFormat(QByteArray());
  reader.setAutoDetectImageFormat(true);
  reader.setDecideFormatFromContent(true);
  return reader.format();
}

bool TooLarge(const QSize& size, qint64 mostPixels) {
  return qint64{size.width()} * size.height() > mostPixels;
}

// Each size of the icon's directory once: drawing an icon at some size needs only the
// image nearest that size, the first such one when several have it.
QList<QImage> ReadIconImages(QImageReader& reader, const QList<QSize>& declared,
                             const QString& path) {
  QList<QImage> images;
  QList<QSize> seen;
  qint64 pixels = 0;
  for (int i = 0; i < declared.size(); ++i) {
    if (seen.contains(declared[i])) continue;
    seen.append(declared[i]);
    if (!reader.jumpToImage(i)) break;
    const QImage image = reader.read();
    if (image.isNull()) continue;
    pixels += qint64{image.width()} * image.height();
    if (pixels > kMostIconPixels)
      InvalidPicture(path, QStringLiteral("アイコンの画像が大きすぎます。"));
    images.append(image);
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

std::shared_ptr<GdiBitmap> Owned(HBITMAP bitmap) {
  return std::shared_ptr<GdiBitmap>(bitmap, [](HBITMAP b) { DeleteObject(b); });
}

}  // namespace

Picture Picture::FromBitmap(HBITMAP bitmap) {
  Picture picture;
  if (bitmap == nullptr) return picture;
  picture.kind_ = PictureKind::Bitmap;
  picture.bitmap_ = Owned(bitmap);
  return picture;
}

Picture Picture::FromRuns(std::shared_ptr<const raster::IndexRuns> runs) {
  Picture picture;
  if (!runs || runs->IsNull()) return picture;
  picture.kind_ = PictureKind::Bitmap;
  picture.runs_ = std::make_shared<RunsBitmap>(RunsBitmap{std::move(runs), nullptr});
  return picture;
}

Picture Picture::FromIndexed(const QImage& indexed) {
  return FromRuns(std::make_shared<const raster::IndexRuns>(raster::IndexRuns::Of(indexed)));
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
  if (kind_ == PictureKind::Bitmap) return Bitmap();
  if (icon_) return icon_.get();
  return nullptr;
}

HBITMAP Picture::Bitmap() const {
  if (runs_) {
    if (!runs_->pixels) runs_->pixels = Owned(CreateBitmapFromImage(runs_->runs->Indexed()));
    return runs_->pixels.get();
  }
  return bitmap_.get();
}

const std::shared_ptr<const raster::IndexRuns>& Picture::Runs() const {
  static const std::shared_ptr<const raster::IndexRuns> kNone;
  return runs_ ? runs_->runs : kNone;
}
HICON Picture::Icon() const {
  return icon_.get();
}

int Picture::Width() const {
  if (runs_) return runs_->runs->Width();
  if (bitmap_) return bitmap_->image.width();
  if (icon_) return icon_->image.width();
  return 0;
}

int Picture::Height() const {
  if (runs_) return runs_->runs->Height();
  if (bitmap_) return bitmap_->image.height();
  if (icon_) return icon_->image.height();
  return 0;
}

namespace {

// The picture file's bytes: what both loading and checking a picture start from. A missing
// file is error 53.
QByteArray PictureBytes(const QString& path) {
  std::optional<QByteArray> bytes = ReadDataFile(path, kMostPictureBytesOnDisk);
  if (!bytes) throw RuntimeError(RuntimeError::kFileNotFound, path);
  return std::move(*bytes);
}

// Qt's reader over a picture file's bytes, once it has told their format.
struct QtReading {
  QBuffer buffer;
  QImageReader reader;
  QByteArray format;

  explicit QtReading(const QByteArray& bytes) {
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    format = ReadFormat(reader, buffer, bytes);
  }
};

void CheckSize(const QString& path, const QSize& size) {
  if (TooLarge(size, kMostPicturePixels)) {
    InvalidPicture(path, QStringLiteral("画像が大きすぎます。"));
  }
}

}  // namespace

void CheckPictureFile(const QString& path) {
  const QByteArray bytes = PictureBytes(path);
  if (const std::optional<QSize> size = JpegSize(bytes)) {
    CheckSize(path, *size);
    return;
  }
  QtReading file(bytes);
  if (file.format == kIconFormat) {
    if (!IconDirectorySizes(bytes)) {
      InvalidPicture(path, QStringLiteral("アイコンの画像一覧が不正です。"));
    }
    return;
  }
  if (!IsBitmapFormat(file.format)) InvalidPicture(path);
  CheckSize(path, file.reader.size());
}

namespace {

Picture Load(const QString& path, bool gifAsIndexes) {
  const QByteArray bytes = PictureBytes(path);
  if (std::optional<QImage> pixels = JpegPixels(bytes, kMostPicturePixels)) {
    return Picture::FromBitmap(CreateBitmapFromImage(*pixels));
  }
  QtReading file(bytes);
  QImageReader& reader = file.reader;
  const QByteArray& format = file.format;
  if (format == kIconFormat) {
    const std::optional<QList<QSize>> declared = IconDirectorySizes(bytes);
    if (!declared) InvalidPicture(path, QStringLiteral("アイコンの画像一覧が不正です。"));
    const QList<QImage> images = ReadIconImages(reader, *declared, path);
    if (images.isEmpty()) InvalidPicture(path);
    return Picture::FromIcon(CreateIconFromImage(StandardIconImage(images), images));
  }
  if (!IsBitmapFormat(format)) InvalidPicture(path);
  CheckSize(path, reader.size());
  if (gifAsIndexes && format == "gif") {
    if (std::optional<raster::IndexRuns> runs = GifIndexRuns(bytes)) {
      return Picture::FromRuns(std::make_shared<const raster::IndexRuns>(std::move(*runs)));
    }
  } else if (format == "gif") {
    if (std::optional<QImage> pixels = GifPixels(bytes)) {
      return Picture::FromBitmap(CreateBitmapFromImage(*pixels));
    }
  }
  const QImage image = reader.read();
  if (image.isNull()) InvalidPicture(path);
  return Picture::FromBitmap(CreateBitmapFromImage(image));
}

}  // namespace

Picture LoadPicture(const QString& path) {
  return Load(path, false);
}

Picture LoadPictureAsIndexes(const QString& path) {
  return Load(path, true);
}
