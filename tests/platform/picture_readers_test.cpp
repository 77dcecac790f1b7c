// A picture is read by the reader of its own format alone: the readers of the other formats
// are libraries of their own, loaded only when a picture of theirs comes and kept for good.
// A JPEG picture is read by libjpeg, loaded for it and let go after. A program of its own,
// so that no other test has loaded a reader before.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>

#include "Picture.h"
#include "StoredPicture.h"
#include "TestSupport.h"

namespace {

bool Loaded(const char* library) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains(library);
}

// The picture files are written by hand: Qt's writers of BMP and PNG would load every
// reader to ask which of them writes the format.
constexpr int kSide = 4;
constexpr quint32 kPixel = 0xFF1E78C8;

// The pixels of a kSide x kSide picture of one colour, with its BITMAPINFOHEADER; rows
// declared twice as many for an icon, whose mask follows.
QByteArray DeviceIndependentBitmap(bool forIcon) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  const quint32 pixelBytes = kSide * kSide * 4;
  out << quint32(40) << qint32(kSide) << qint32(forIcon ? 2 * kSide : kSide) << quint16(1)
      << quint16(32) << quint32(0) << pixelBytes << qint32(0) << qint32(0) << quint32(0)
      << quint32(0);
  for (int i = 0; i < kSide * kSide; ++i) out << kPixel;
  if (forIcon) {
    for (int row = 0; row < kSide; ++row) out << quint32(0);  // every pixel shown
  }
  return bytes;
}

QByteArray BitmapFile() {
  const QByteArray dib = DeviceIndependentBitmap(false);
  QByteArray file("BM");
  QDataStream out(&file, QIODevice::Append);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint32(14 + dib.size()) << quint32(0) << quint32(14 + 40);
  return file + dib;
}

QByteArray IconFile() {
  const QByteArray dib = DeviceIndependentBitmap(true);
  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(1) << quint8(kSide) << quint8(kSide) << quint8(0)
      << quint8(0) << quint16(1) << quint16(32) << quint32(dib.size()) << quint32(22);
  return file + dib;
}

// An 8 x 8 JPEG file of one colour, written once by another program: Qt's JPEG writer
// would load every reader too.
QByteArray JpegFile() {
  static const char kBytes[] =
      "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00"
      "\x43"
      "\x00\x14\x0e\x0f\x12\x0f\x0d\x14\x12\x10\x12\x17\x15\x14\x18\x1e\x32\x21\x1e\x1c\x1c\x1e\x3d"
      "\x2c"
      "\x2e\x24\x32\x49\x40\x4c\x4b\x47\x40\x46\x45\x50\x5a\x73\x62\x50\x55\x6d\x56\x45\x46\x64\x88"
      "\x65"
      "\x6d\x77\x7b\x81\x82\x81\x4e\x60\x8d\x97\x8c\x7d\x96\x73\x7e\x81\x7c\xff\xdb\x00\x43\x01\x15"
      "\x17"
      "\x17\x1e\x1a\x1e\x3b\x21\x21\x3b\x7c\x53\x46\x53\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c"
      "\x7c"
      "\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c"
      "\x7c"
      "\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\xff\xc0\x00\x11\x08\x00\x08\x00\x08"
      "\x03"
      "\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x15\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x02\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x00\x00\x00\xff\xc4\x00\x14\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\x00\x05\xff\xc4\x00\x14\x11\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00"
      "\x00\x00\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\xa0\x04\x92\x7f\xff\xd9";
  return QByteArray(kBytes, sizeof kBytes - 1);
}

}  // namespace

TEST(PictureReaders, EachPictureLoadsOnlyTheReaderOfItsFormat) {
  FixtureDir dir;
  dir.Write(QStringLiteral("bitmap"), BitmapFile());
  dir.Write(QStringLiteral("photo"), JpegFile());
  dir.Write(QStringLiteral("icon"), IconFile());
  dir.Write(QStringLiteral("stored.bmp"), BitmapFile());
  ASSERT_FALSE(Loaded("imageformats/")) << "a reader loaded before any picture";

  // As the windows read their icons and the balloon marker.
  EXPECT_EQ(ReadStoredImage(dir.Path(QStringLiteral("stored.bmp"))).pixel(0, 0), kPixel);
  EXPECT_EQ(LoadPicture(dir.Path(QStringLiteral("bitmap"))).Type(), PictureKind::Bitmap);
  EXPECT_FALSE(Loaded("imageformats/")) << "a bitmap is read by Qt's own reader alone";

  const Picture photo = LoadPicture(dir.Path(QStringLiteral("photo")));
  EXPECT_EQ(photo.Type(), PictureKind::Bitmap);
  EXPECT_EQ(photo.Width(), 8);
  CheckPictureFile(dir.Path(QStringLiteral("photo")));
  EXPECT_FALSE(Loaded("imageformats/")) << "a JPEG picture is read without Qt's reader";
  EXPECT_FALSE(Loaded("libjpeg")) << "libjpeg is let go once the picture is read";

  EXPECT_EQ(LoadPicture(dir.Path(QStringLiteral("icon"))).Type(), PictureKind::Icon);
  EXPECT_TRUE(Loaded("libqico")) << "the icon's own reader";
}
