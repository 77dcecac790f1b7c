// GIF files are read by the game's own decoder: sprites straight to their colour indexes,
// other pictures to their pixels. Whatever the file, what the game then has is what Qt's
// GIF reader gives: the same pixels, or the same error. The fixtures are written with
// giflib's encoder, in the shapes GIF files take.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <map>
#include <variant>

#include "Gdi.h"
#include "Picture.h"
#include "PictureOutcome.h"
#include "RuntimeError.h"

namespace {

struct GifShape {
  const char* what;
  int screenWidth, screenHeight;
  int left, top, width, height;
  bool interlaced = false;
  int globalColours = 256;  // 0: no global table
  int localColours = 0;     // 0: no local table
  int transparentIndex = -1;
  int frames = 1;
  bool keptAsIndexes = true;  // whether the game reads it straight to its indexes
  // Two colours in turn across the middle of each row: codes that stand for the entry
  // being made, of more than one colour.
  bool alternating = false;
};

ColorMapObject* RandomColours(int count, QRandomGenerator& random) {
  std::vector<GifColorType> colours(static_cast<size_t>(count));
  for (GifColorType& c : colours) {
    c = {GifByteType(random.bounded(256)), GifByteType(random.bounded(256)),
         GifByteType(random.bounded(256))};
  }
  colours[0] = {255, 0, 128};  // the key
  return GifMakeMapObject(count, colours.data());
}

// The rows of an image of the given height in the order a file holds them.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  for (auto [first, every] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int y = first; y < height; y += every) rows.push_back(y);
  }
  return rows;
}

QByteArray WriteGif(const GifShape& shape, const QString& path, QRandomGenerator& random) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
  EXPECT_NE(gif, nullptr);
  if (gif == nullptr) return {};
  EGifSetGifVersion(gif, shape.transparentIndex >= 0 || shape.frames > 1);
  ColorMapObject* global =
      shape.globalColours ? RandomColours(shape.globalColours, random) : nullptr;
  EGifPutScreenDesc(gif, shape.screenWidth, shape.screenHeight, 8, 0, global);
  for (int frame = 0; frame < shape.frames; ++frame) {
    if (shape.transparentIndex >= 0) {
      const GifByteType control[4] = {1, 0, 0, GifByteType(shape.transparentIndex)};
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    ColorMapObject* local =
        shape.localColours ? RandomColours(shape.localColours, random) : nullptr;
    EGifPutImageDesc(gif, shape.left, shape.top, shape.width, shape.height, shape.interlaced,
                     local);
    const int colours = shape.localColours ? shape.localColours : shape.globalColours;
    std::vector<GifPixelType> row(static_cast<size_t>(shape.width));
    for (int y : RowOrder(shape.height, shape.interlaced)) {
      for (int x = 0; x < shape.width; ++x) {
        // Runs of the key and of one colour, and noise, as a sprite's rows have.
        row[size_t(x)] = GifPixelType(x < shape.width / 3                            ? 0
                                      : shape.alternating && x < shape.width * 2 / 3 ? 1 + x % 2
                                      : x % 5 == 0                                   ? y % colours
                                                   : random.bounded(colours));
      }
      EGifPutLine(gif, row.data(), shape.width);
    }
    GifFreeMapObject(local);
  }
  GifFreeMapObject(global);
  EGifCloseFile(gif, &error);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// What Qt's own GIF reader gives of the file: the bitmap of its pixels, or an invalid
// picture.
PictureOutcome QtsOutcome(const QString& path) {
  QImageReader reader(path, "gif");
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  if (image.isNull()) return RuntimeError::kInvalidPicture;
  const HBITMAP bitmap = CreateBitmapFromImage(image);
  QImage pixels = bitmap->image;
  DeleteObject(bitmap);
  return pixels;
}

// Read as a picture or as indexes, the file gives the same; and where that is pixels, they
// are those Qt's GIF reader gives (which files are pictures at all the game tells by their
// start, before any reader is asked).
::testing::AssertionResult ReadAsQtReadsIt(const QString& path) {
  const PictureOutcome picture = PictureOutcomeOf(LoadPicture, path);
  const PictureOutcome indexes = PictureOutcomeOf(LoadPictureAsIndexes, path);
  if (indexes != picture) {
    return ::testing::AssertionFailure()
           << "read as a picture " << Describe(picture) << ", as indexes " << Describe(indexes)
           << " (or other pixels)";
  }
  const PictureOutcome qt = QtsOutcome(path);
  if (std::holds_alternative<QImage>(picture) && picture != qt) {
    return ::testing::AssertionFailure()
           << "read " << Describe(picture) << ", Qt gives " << Describe(qt) << " (or other pixels)";
  }
  return ::testing::AssertionSuccess();
}

const GifShape kShapes[] = {
    {"a sprite's shape", 40, 24, 0, 0, 40, 24},
    {"interlaced", 37, 29, 0, 0, 37, 29, true},
    {"a local table", 20, 9, 0, 0, 20, 9, false, 256, 16},
    {"a local table alone, interlaced", 21, 11, 0, 0, 21, 11, true, 0, 64},
    {"two colours", 9, 3, 0, 0, 9, 3, false, 2},
    {"two frames", 12, 8, 0, 0, 12, 8, false, 256, 0, -1, 2},
    {"a transparent colour", 16, 10, 0, 0, 16, 10, false, 256, 0, 0, 1, false},
    {"an image smaller than its screen", 30, 20, 3, 2, 20, 12, false, 256, 0, -1, 1, false},
    // Long runs of the key: entries of many indexes, and a table filled and cleared.
    {"a sprite's size", 200, 400, 0, 0, 200, 400, false, 256, 0, -1, 1, true, true},
};

class GifIndexes : public ::testing::Test {
 protected:
  QString PathOf(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir;
  QRandomGenerator random{81};
};

TEST_F(GifIndexes, GiveQtsPixelsForEveryShapeOfFile) {
  for (const GifShape& shape : kShapes) {
    const QString path = PathOf("picture");
    WriteGif(shape, path, random);
    EXPECT_TRUE(ReadAsQtReadsIt(path)) << shape.what;
    EXPECT_EQ(LoadPictureAsIndexes(path).Runs() != nullptr, shape.keptAsIndexes) << shape.what;
  }
}

// Cut short anywhere, or with any byte changed, a file gives what Qt's reader gives of it:
// the same pixels where it reads one, the same error where it does not.
TEST_F(GifIndexes, GiveQtsPixelsOrErrorForABrokenFile) {
  for (const GifShape& shape : {kShapes[1], kShapes[3]}) {
    const QByteArray whole = WriteGif(shape, PathOf("whole"), random);
    ASSERT_FALSE(whole.isEmpty());
    const QString path = PathOf("broken");
    const auto write = [&path](const QByteArray& bytes) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes);
    };
    for (qsizetype length = 0; length < whole.size(); ++length) {
      write(whole.left(length));
      ASSERT_TRUE(ReadAsQtReadsIt(path)) << shape.what << ", the first " << length << " bytes";
    }
    for (qsizetype at = 0; at < whole.size(); ++at) {
      for (char change : {char(0x01), char(0x80), char(0xFF)}) {
        QByteArray bytes = whole;
        bytes[at] = char(bytes[at] ^ change);
        write(bytes);
        ASSERT_TRUE(ReadAsQtReadsIt(path)) << shape.what << ", byte " << at << " changed";
      }
    }
  }
}

// The LZW data of indexes, each below 1 << codeSize, as a GIF encoder writes it: a clear
// code first, each code as wide as the table then needs, an end code last, all in blocks.
QByteArray LzwBlocks(const std::vector<uchar>& indexes, int codeSize) {
  const int clear = 1 << codeSize;
  std::map<std::pair<int, uchar>, int> table;
  int running = clear + 2, bits = codeSize + 1;
  QByteArray data;
  uint32_t pending = 0;
  int pendingBits = 0;
  const auto put = [&](int code) {
    pending |= uint32_t(code) << pendingBits;
    for (pendingBits += bits; pendingBits >= 8; pendingBits -= 8, pending >>= 8) {
      data.append(char(pending & 0xFF));
    }
    if (running >= (1 << bits) && bits < 12) ++bits;
  };
  put(clear);
  int current = indexes.front();
  for (size_t i = 1; i < indexes.size(); ++i) {
    const auto found = table.find({current, indexes[i]});
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    put(current);
    table[{current, indexes[i]}] = running++;
    current = indexes[i];
  }
  put(current);
  put(clear + 1);
  if (pendingBits > 0) data.append(char(pending & 0xFF));
  QByteArray blocks(1, char(codeSize));
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray block = data.mid(at, 255);
    blocks.append(char(block.size())).append(block);
  }
  return blocks.append('\0');
}

// A file whose table holds more colours than its code size tells (a picture that uses only
// the first four of its 256 colours): its codes name colours up to 3, and it is read.
TEST_F(GifIndexes, ReadATableWiderThanTheCodeSize) {
  constexpr int kWidth = 23, kHeight = 9;
  QByteArray file("GIF89a");
  const uchar screen[] = {kWidth, 0, kHeight, 0, 0xF7, 0, 0};  // a 256-colour global table
  file.append(reinterpret_cast<const char*>(screen), sizeof screen);
  for (int i = 0; i < 256; ++i) {
    file.append(char(i)).append(char(255 - i)).append(char(i * 7));
  }
  const uchar image[] = {',', 0, 0, 0, 0, kWidth, 0, kHeight, 0, 0};
  file.append(reinterpret_cast<const char*>(image), sizeof image);
  std::vector<uchar> indexes;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) indexes.push_back(uchar(x < 8 ? 0 : (x * y + x) % 4));
  }
  file.append(LzwBlocks(indexes, 2)).append(';');
  const QString path = PathOf("wide table");
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(file);
  out.close();
  EXPECT_TRUE(ReadAsQtReadsIt(path));
  EXPECT_NE(LoadPictureAsIndexes(path).Runs(), nullptr);
}

// Every GIF picture of the story, sprite, background or event picture, is read with Qt's
// pixels; a sprite is read to its indexes.
TEST(GifIndexesOfTheStory, EveryPictureIsReadWithQtsPixelsAndEverySpriteToItsIndexes) {
  const QDir pictures(QStringLiteral(MF_STORY_DIR "/img"));
  int sprites = 0, others = 0;
  for (const QString& name : pictures.entryList(QDir::Files)) {
    const QString path = pictures.filePath(name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (!file.peek(4).startsWith("GIF8")) continue;
    EXPECT_TRUE(ReadAsQtReadsIt(path)) << name.toStdString();
    if (!name.startsWith(u'q')) {
      ++others;
      continue;
    }
    ++sprites;
    const std::shared_ptr<const raster::IndexRuns> runs = LoadPictureAsIndexes(path).Runs();
    ASSERT_NE(runs, nullptr) << name.toStdString();
    // What the stage keeps of a sprite it has shown: well under a byte a pixel.
    EXPECT_LT(runs->Bytes(), size_t(runs->Width()) * size_t(runs->Height()) / 3)
        << name.toStdString();
  }
  EXPECT_GT(sprites, 0);
  EXPECT_GT(others, 0);
}

}  // namespace
