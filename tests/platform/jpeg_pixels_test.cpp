// JPEG pictures are read by libjpeg straight, loaded for each picture and let go after.
// Whatever the file, what the game then has is what Qt's JPEG reader gives: the same
// pixels, or the same error. The fixtures are written with libjpeg's encoder, in the shapes
// JPEG files take.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "JpegPixels.h"
#include "Picture.h"
#include "PictureOutcome.h"
#include "RuntimeError.h"
#include "TestSupport.h"

namespace {

constexpr qint64 kMostPixels = qint64{4096} * 4096;

struct JpegShape {
  const char* what;
  int width, height;
  J_COLOR_SPACE given = JCS_RGB;   // the pixels handed to the encoder
  J_COLOR_SPACE held = JCS_YCbCr;  // how the file holds them
  int across = 2, down = 2;        // the first component's sampling
  bool progressive = false;
  int restartRows = 0;
  bool arithmetic = false;
  int quality = 75;
  int marker = 0;            // a marker segment written after the header
  bool readStraight = true;  // whether the game reads it with libjpeg itself
};

int ComponentsOf(J_COLOR_SPACE space) {
  return space == JCS_GRAYSCALE ? 1 : (space == JCS_CMYK || space == JCS_YCCK) ? 4 : 3;
}

// Exif data that ask for the picture turned a quarter (Qt's reader, as the game uses it,
// does not turn it), and a colour profile's first part (Qt gives it the picture).
QByteArray MarkerData(int marker) {
  if (marker == JPEG_APP0 + 1) {
    return QByteArray("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0",
                      32);
  }
  if (marker == JPEG_APP0 + 2)
    return QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(200, 'p');
  return QByteArray("A comment: written by the test");
}

QByteArray WriteJpeg(const JpegShape& shape, QRandomGenerator& random) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = JDIMENSION(shape.width);
  info.image_height = JDIMENSION(shape.height);
  info.input_components = ComponentsOf(shape.given);
  info.in_color_space = shape.given;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, shape.held);
  jpeg_set_quality(&info, shape.quality, TRUE);
  info.comp_info[0].h_samp_factor = shape.across;
  info.comp_info[0].v_samp_factor = shape.down;
  info.restart_in_rows = shape.restartRows;
  info.arith_code = shape.arithmetic ? TRUE : FALSE;
  if (shape.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  if (shape.marker != 0) {
    const QByteArray data = MarkerData(shape.marker);
    jpeg_write_marker(&info, shape.marker, reinterpret_cast<const JOCTET*>(data.constData()),
                      unsigned(data.size()));
  }
  const int components = info.input_components;
  std::vector<JSAMPLE> row(size_t(shape.width * components));
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      for (int c = 0; c < components; ++c) {
        // Smooth ramps with noise over them, and a hard edge, as photographs have.
        const int ramp = (x * 255 / shape.width + y * 97 / shape.height + c * 60) % 256;
        const int value = x == shape.width / 2 ? 255 - ramp : ramp + random.bounded(-12, 13);
        row[size_t(x * components + c)] = JSAMPLE(std::clamp(value, 0, 255));
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
  free(out);
  return bytes;
}

// Qt's JPEG reader, as the game used it for every JPEG file before.
PictureOutcome QtsOutcome(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull()) return int{RuntimeError::kInvalidPicture};
  return image.convertToFormat(QImage::Format_RGB32);
}

// Whether the game reads the file at path as Qt's reader reads its bytes.
::testing::AssertionResult ReadAsQtReadsIt(const QString& path, const QByteArray& bytes) {
  const PictureOutcome qt = QtsOutcome(bytes);
  const PictureOutcome game = PictureOutcomeOf(LoadPicture, path);
  if (qt == game) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "Qt gives " << Describe(qt) << ", the game " << Describe(game) << " (or other pixels)";
}

const JpegShape kShapes[] = {
    {"a background's shape, 4:2:0", 60, 40},
    {"sides no multiple of a block", 37, 29},
    {"one pixel", 1, 1},
    {"progressive", 45, 27, JCS_RGB, JCS_YCbCr, 2, 2, true},
    {"restart markers", 40, 33, JCS_RGB, JCS_YCbCr, 2, 2, false, 1},
    {"arithmetic coding", 33, 20, JCS_RGB, JCS_YCbCr, 2, 2, false, 0, true},
    {"4:4:4 at the best quality", 30, 18, JCS_RGB, JCS_YCbCr, 1, 1, false, 0, false, 100},
    {"4:2:2 at a low quality", 31, 17, JCS_RGB, JCS_YCbCr, 2, 1, false, 0, false, 10},
    {"4:1:1", 41, 9, JCS_RGB, JCS_YCbCr, 4, 1},
    {"4:4:0", 19, 22, JCS_RGB, JCS_YCbCr, 1, 2},
    {"grey", 35, 21, JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 1},
    {"grey, progressive", 26, 30, JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 1, true},
    {"RGB held as RGB", 23, 14, JCS_RGB, JCS_RGB, 1, 1},
    {"a comment", 20, 12, JCS_RGB, JCS_YCbCr, 2, 2, false, 0, false, 75, JPEG_COM},
    {"Exif data", 20, 12, JCS_RGB, JCS_YCbCr, 2, 2, false, 0, false, 75, JPEG_APP0 + 1},
    {"a colour profile", 20, 12, JCS_RGB, JCS_YCbCr, 2, 2, false, 0, false, 75, JPEG_APP0 + 2,
     false},
    {"CMYK", 24, 16, JCS_CMYK, JCS_CMYK, 1, 1, false, 0, false, 75, 0, false},
    {"YCCK", 24, 16, JCS_CMYK, JCS_YCCK, 2, 2, false, 0, false, 75, 0, false},
};

class JpegPixelsTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) const {
    dir.Write(QStringLiteral("picture"), bytes);
    return dir.Path(QStringLiteral("picture"));
  }
  FixtureDir dir;
  QRandomGenerator random{48};
};

TEST_F(JpegPixelsTest, GiveQtsPixelsForEveryShapeOfFile) {
  for (const JpegShape& shape : kShapes) {
    const QByteArray bytes = WriteJpeg(shape, random);
    EXPECT_TRUE(ReadAsQtReadsIt(Write(bytes), bytes)) << shape.what;
    const std::optional<QImage> straight = JpegPixels(bytes, kMostPixels);
    EXPECT_EQ(straight.has_value(), shape.readStraight) << shape.what;
    EXPECT_EQ(JpegSize(bytes), std::optional(QSize(shape.width, shape.height))) << shape.what;
  }
}

// Cut short anywhere, or with any byte changed, a file gives what Qt's reader gives of it:
// the same pixels where it reads one, the same error where it does not.
TEST_F(JpegPixelsTest, GiveQtsPixelsOrErrorForABrokenFile) {
  // libjpeg's and Qt's warnings about the broken files, by the thousand.
  const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, auto&, auto&) {});
  for (const JpegShape& shape : {kShapes[1], kShapes[3]}) {
    const QByteArray whole = WriteJpeg(shape, random);
    for (qsizetype length = 0; length < whole.size(); ++length) {
      const QByteArray bytes = whole.left(length);
      ASSERT_TRUE(ReadAsQtReadsIt(Write(bytes), bytes))
          << shape.what << ", the first " << length << " bytes";
    }
    for (qsizetype at = 2; at < whole.size(); ++at) {
      for (char change : {char(0x01), char(0x80), char(0xFF)}) {
        QByteArray bytes = whole;
        bytes[at] = char(bytes[at] ^ change);
        ASSERT_TRUE(ReadAsQtReadsIt(Write(bytes), bytes))
            << shape.what << ", byte " << at << " changed";
      }
    }
  }
  qInstallMessageHandler(before);
}

// Too large a picture is the same error as before, checked at a sprite roster's line and
// when it is shown, and it is never decoded.
TEST_F(JpegPixelsTest, TooLargeAPictureIsAnInvalidPicture) {
  const JpegShape shape{"too large", 4097, 4096, JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 1};
  const QString path = Write(WriteJpeg(shape, random));
  EXPECT_EQ(ErrorNumberOf([&] { CheckPictureFile(path); }), RuntimeError::kInvalidPicture);
  EXPECT_EQ(ErrorNumberOf([&] { LoadPicture(path); }), RuntimeError::kInvalidPicture);
}

TEST(JpegPixelsOfTheStory, EveryJpegPictureIsReadStraightWithQtsPixels) {
  const QDir pictures(QStringLiteral(MF_STORY_DIR "/img"));
  int photos = 0;
  for (const QString& name : pictures.entryList(QDir::Files)) {
    QFile file(pictures.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xD8")) continue;
    ++photos;
    const std::optional<QImage> straight = JpegPixels(bytes, kMostPixels);
    ASSERT_TRUE(straight.has_value()) << name.toStdString();
    EXPECT_EQ(PictureOutcome(*straight), QtsOutcome(bytes)) << name.toStdString();
  }
  EXPECT_GT(photos, 0);
}

}  // namespace
