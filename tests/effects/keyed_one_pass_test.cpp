// The one-pass keyed draw the stage uses, held to the keyed draw's sixteen steps on many
// random pictures, and to the rule of the key written out pixel by pixel here.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cmath>
#include <cstring>
#include <sstream>

#include "DrawEffect.h"
#include "GameState.h"
#include "Gdi.h"
#include "Picture.h"
#include "PixelGrid.h"
#include "RasterKeyedRows.h"

namespace {

constexpr QRgb kKeyPixel = 0xFFFF0080;  // RGB(255, 0, 128) as the bitmaps hold it

// Pixels of every kind that matters: the key, the key with another alpha byte, colours one
// step from the key in each channel, and any colour with any alpha byte.
QRgb RandomPixel(QRandomGenerator& random) {
  static constexpr QRgb kNearKey[] = {kKeyPixel,  0x00FF0080, 0x7FFF0080, 0xFFFF0081,
                                      0xFFFF007F, 0xFFFE0080, 0xFFFF0180, 0xFF000000};
  if (random.bounded(2) == 0) return kNearKey[random.bounded(int(std::size(kNearKey)))];
  return random.generate();
}

QImage RandomImage(int width, int height, QRandomGenerator& random) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      reinterpret_cast<QRgb*>(image.scanLine(y))[x] = RandomPixel(random);
    }
  }
  return image;
}

struct Draw {
  int x, y, width, height;
};

std::string Describe(const QImage& picture, const Draw& d) {
  std::ostringstream text;
  text << picture.width() << "x" << picture.height() << " at " << d.x << "," << d.y << " as "
       << d.width << "x" << d.height;
  return text.str();
}

// A size to draw: scaled up or down, the natural size, mirrored at it or at another width,
// and the odd sizes that select the natural size (zero, a positive width over no height).
Draw RandomDraw(int bw, int bh, int stageWidth, int stageHeight, QRandomGenerator& random) {
  int width = 0, height = 0;
  switch (random.bounded(6)) {
    case 0:
      width = 1 + random.bounded(2 * bw + 8);
      height = 1 + random.bounded(2 * bh + 8);
      break;
    case 1:
      width = bw;
      height = bh;
      break;
    case 2:
      width = -bw;
      height = random.bounded(-3, 2 * bh);
      break;
    case 3:
      width = -1 - random.bounded(2 * bw);
      height = random.bounded(-3, 3);
      break;
    case 4:
      width = random.bounded(0, 2 * bw);
      height = random.bounded(-2, 1);
      break;
    default:
      width = random.bounded(-1, 1);
      height = random.bounded(-2, 2 * bh);
      break;
  }
  // Anywhere from wholly off one edge to wholly off the other.
  const int x = random.bounded(-2 * bw - 4, stageWidth + 4);
  const int y = random.bounded(-2 * bh - 4, stageHeight + 4);
  return {x, y, width, height};
}

// Every pixel of a and b alike, its top byte included: QImage's own comparison of two
// RGB32 images passes over that byte, which the keyed draw must leave as its steps do.
bool SameBytes(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != b.format()) return false;
  const auto rowBytes = static_cast<size_t>(a.width()) * sizeof(QRgb);
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), rowBytes) != 0) return false;
  }
  return true;
}

// The destination as a draw meets it: its pixels shared with another bitmap's (a whole copy
// into a bitmap shares the source's), or its own.
enum class Pixels { Shared, Own };

// Draws picture in one pass and reference by the steps, each on a bitmap made from stage,
// and compares the results.
::testing::AssertionResult SameBothWays(const QImage& stage, const Picture& picture,
                                        const Picture& reference, const Draw& d, Pixels pixels) {
  Canvas onePass(stage);
  if (pixels == Pixels::Own) onePass.image().detach();
  if (onePass.image().isDetached() != (pixels == Pixels::Own)) {
    return ::testing::AssertionFailure() << "the destination's pixels are not as the case needs";
  }
  Canvas steps(stage);
  DrawTransparent(onePass.dc(), d.x, d.y, d.width, d.height, picture);
  DrawTransparentByTheSteps(steps.dc(), d.x, d.y, d.width, d.height, reference);
  if (SameBytes(onePass.image(), steps.image())) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "differ, drawn on " << (pixels == Pixels::Own ? "pixels of its own" : "shared pixels");
}

// A picture held as a byte a pixel, and the same picture as 32-bit pixels written out here
// colour by colour from its table, for the steps to draw.
struct IndexedPicture {
  QImage indexed;
  QImage pixels;
};

IndexedPicture WithItsPixels(QImage indexed) {
  QImage pixels(indexed.size(), QImage::Format_RGB32);
  const QList<QRgb> table = indexed.colorTable();
  for (int y = 0; y < indexed.height(); ++y) {
    for (int x = 0; x < indexed.width(); ++x) {
      reinterpret_cast<QRgb*>(pixels.scanLine(y))[x] = table[indexed.constScanLine(y)[x]];
    }
  }
  return {std::move(indexed), std::move(pixels)};
}

// A table of 1 to 256 opaque colours, the key and its near neighbours often among them, and
// pixels that use all of it.
IndexedPicture RandomIndexedPicture(int width, int height, QRandomGenerator& random) {
  QList<QRgb> table(1 + random.bounded(256));
  for (QRgb& colour : table) colour = RandomPixel(random) | 0xFF000000;
  QImage indexed(width, height, QImage::Format_Indexed8);
  indexed.setColorTable(table);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      indexed.scanLine(y)[x] = static_cast<uchar>(random.bounded(int(table.size())));
    }
  }
  return WithItsPixels(std::move(indexed));
}

constexpr Pixels kBothPixels[] = {Pixels::Shared, Pixels::Own};

class OnePassKeyedDraw : public ::testing::Test {
 protected:
  void SetUp() override { Game().KeyColor = kKey; }
  void TearDown() override {
    Game().KeyColor = kKey;
    raster::ChooseVectorSet(raster::VectorSet::Avx2) ||
        raster::ChooseVectorSet(raster::VectorSet::Baseline);
  }
};

// A picture to draw in one pass and the same pixels as a bitmap for the steps to draw.
struct PictureAndReference {
  Picture picture;
  Picture reference;
  std::string what;
};

// 600 random pictures of make(width, height, random), at most mostWidth wide, each drawn
// both ways at a random size and place on a random destination, with each vector set;
// check(picture) after.
template <typename Make, typename Check>
void DrawRandomPicturesBothWays(quint32 seed, const Make& make, const Check& check,
                                int mostWidth = 40) {
  QRandomGenerator random(seed);
  for (raster::VectorSet set : {raster::VectorSet::Baseline, raster::VectorSet::Avx2}) {
    if (!raster::ChooseVectorSet(set)) {
      std::cout << "this processor has no AVX2; only the baseline rows are compared\n";
      continue;
    }
    for (int trial = 0; trial < 600; ++trial) {
      const int bw = 1 + random.bounded(mostWidth);
      const int bh = 1 + random.bounded(12);
      const int stageWidth = 1 + random.bounded(mostWidth + 8);
      const int stageHeight = 1 + random.bounded(16);
      const PictureAndReference p = make(bw, bh, random);
      const QImage stage = RandomImage(stageWidth, stageHeight, random);
      const Draw d = RandomDraw(bw, bh, stageWidth, stageHeight, random);
      for (Pixels pixels : kBothPixels) {
        ASSERT_TRUE(SameBothWays(stage, p.picture, p.reference, d, pixels))
            << p.what << " " << d.x << "," << d.y << " as " << d.width << "x" << d.height << " on "
            << stageWidth << "x" << stageHeight
            << (set == raster::VectorSet::Avx2 ? " (AVX2)" : " (baseline)");
      }
      check(p.picture);
    }
  }
}

TEST_F(OnePassKeyedDraw, GivesThePixelsOfTheSixteenSteps) {
  DrawRandomPicturesBothWays(
      12,
      [](int bw, int bh, QRandomGenerator& random) {
        const Picture picture =
            Picture::FromBitmap(CreateBitmapFromImage(RandomImage(bw, bh, random)));
        return PictureAndReference{picture, picture, std::to_string(bw) + "x" + std::to_string(bh)};
      },
      [](const Picture&) {});
}

// Drawn from the runs of its indexes, a picture gives what its 32-bit pixels give by the
// steps, at every size, mirroring and clipping, and makes no bitmap of 32-bit pixels on the
// way.
TEST_F(OnePassKeyedDraw, GivesThePixelsOfTheSixteenStepsFromAPictureHeldAsIndexes) {
  const int objects = GdiLiveObjects();
  QImage pixels;
  DrawRandomPicturesBothWays(
      45,
      [&](int bw, int bh, QRandomGenerator& random) {
        const IndexedPicture p = RandomIndexedPicture(bw, bh, random);
        pixels = p.pixels;
        return PictureAndReference{Picture::FromIndexed(p.indexed),
                                   Picture::FromBitmap(CreateBitmapFromImage(p.pixels)),
                                   std::to_string(bw) + "x" + std::to_string(bh) + " of " +
                                       std::to_string(p.indexed.colorCount()) + " colours"};
      },
      [&](const Picture& picture) {
        // Only the reference, a bitmap, is alive besides those there were.
        ASSERT_EQ(GdiLiveObjects(), objects + 1) << "the 32-bit pixels were made";
        ASSERT_EQ(picture.Bitmap()->image, pixels) << "its bitmap, when asked for, is its pixels";
      });
}

// Rows of runs of every length, from one index to a few hundred, the key's among them
// often, and the key's table entry at any index, at times twice: what the runs of a sprite's
// rows hold, and each way a run of the key can begin and end against the draw's edges.
IndexedPicture RandomPictureOfRuns(int width, int height, QRandomGenerator& random) {
  QList<QRgb> table(1 + random.bounded(256));
  for (QRgb& colour : table) colour = RandomPixel(random) | 0xFF000000;
  const int keyIndex = int(random.bounded(int(table.size())));
  table[keyIndex] = kKeyPixel;
  if (random.bounded(4) == 0) table[random.bounded(int(table.size()))] = kKeyPixel;
  QImage indexed(width, height, QImage::Format_Indexed8);
  indexed.setColorTable(table);
  for (int y = 0; y < height; ++y) {
    uchar* row = indexed.scanLine(y);
    for (int x = 0; x < width;) {
      static constexpr int kMostLength[] = {2, 6, 20, 140, 300};
      const int length = 1 + random.bounded(kMostLength[random.bounded(5)]);
      const int index = random.bounded(2) == 0 ? keyIndex : random.bounded(int(table.size()));
      const int end = std::min(width, x + length);
      for (; x < end; ++x) row[x] = static_cast<uchar>(index);
    }
  }
  return WithItsPixels(std::move(indexed));
}

TEST_F(OnePassKeyedDraw, GivesThePixelsOfTheSixteenStepsFromAPictureOfLongRuns) {
  DrawRandomPicturesBothWays(
      46,
      [&](int bw, int bh, QRandomGenerator& random) {
        const IndexedPicture p = RandomPictureOfRuns(bw, bh, random);
        return PictureAndReference{Picture::FromIndexed(p.indexed),
                                   Picture::FromBitmap(CreateBitmapFromImage(p.pixels)),
                                   std::to_string(bw) + "x" + std::to_string(bh) + " of runs"};
      },
      [](const Picture&) {}, 320);
}

// A picture shaped as the stage's are: a figure on a field of the key, so that whole rows
// and long runs are key or figure, with the key's near neighbours and other alpha bytes
// scattered along the figure's edge.
QImage FigureOnKey(int width, int height, QRandomGenerator& random) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The figure's edges move from row to row, so that they fall at every column.
    const int left = width / 4 + random.bounded(width / 8 + 1);
    const int right = width - width / 4 - random.bounded(width / 8 + 1);
    for (int x = 0; x < width; ++x) {
      const bool edge = x == left || x == right - 1;
      row[x] = edge                          ? RandomPixel(random)
               : (x > left && x < right - 1) ? (random.generate() | 0xFF000000)
                                             : kKeyPixel;
    }
  }
  return image;
}

// The same figure held as a byte a pixel: the key, its near neighbours and 200 other
// colours.
IndexedPicture IndexedFigureOnKey(int width, int height, QRandomGenerator& random) {
  QList<QRgb> table{kKeyPixel, 0xFFFF0081, 0xFFFF007F, 0xFFFE0080, 0xFFFF0180, 0xFF000000};
  while (table.size() < 206) table.append(random.generate() | 0xFF000000);
  const QImage figure = FigureOnKey(width, height, random);
  QImage indexed(width, height, QImage::Format_Indexed8);
  indexed.setColorTable(table);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = reinterpret_cast<const QRgb*>(figure.constScanLine(y))[x];
      const int near = int(table.indexOf(pixel | 0xFF000000));
      indexed.scanLine(y)[x] =
          static_cast<uchar>(near >= 0 && near < 6 ? near : 6 + random.bounded(200));
    }
  }
  return WithItsPixels(std::move(indexed));
}

// The draws the stage makes, at its own sizes, with long rows that start at every
// alignment of the destination: a sprite in each slot, mirrored or not, an event picture
// over the whole stage and one scaled to it from half its size.
TEST_F(OnePassKeyedDraw, GivesThePixelsOfTheSixteenStepsAtTheStagesSizes) {
  QRandomGenerator random(33);
  const QImage sprite = FigureOnKey(200, 400, random);
  const QImage event = FigureOnKey(600, 400, random);
  const QImage half = FigureOnKey(300, 200, random);
  const IndexedPicture indexedSprite = IndexedFigureOnKey(200, 400, random);
  const IndexedPicture indexedHalf = IndexedFigureOnKey(300, 200, random);
  struct StageDraw {
    const QImage* picture;
    int x, y, width, height;
  };
  std::vector<StageDraw> draws;
  for (const QImage* s : {&sprite, &indexedSprite.indexed}) {
    for (int slot : {0, 200, 400}) {
      draws.push_back({s, slot, 0, 200, 400});
      draws.push_back({s, slot, 0, -200, 400});
    }
    for (int shift = 1; shift < 8; ++shift) draws.push_back({s, 200 + shift, shift, -200, 400});
  }
  for (int shift = 1; shift < 8; ++shift) {
    draws.push_back({&event, -shift, 0, 600, 400});
    draws.push_back({&half, shift, -shift, 600, 400});
    draws.push_back({&indexedHalf.indexed, shift, -shift, 600, 400});
  }
  draws.push_back({&event, 0, 0, 600, 400});
  draws.push_back({&half, 0, 0, 600, 400});
  draws.push_back({&indexedHalf.indexed, 0, 0, 600, 400});
  // An indexed picture is drawn from its indexes, and its 32-bit twin by the steps.
  const auto pictureOf = [&](const QImage* image) {
    return image->format() == QImage::Format_Indexed8
               ? Picture::FromIndexed(*image)
               : Picture::FromBitmap(CreateBitmapFromImage(*image));
  };
  const auto referenceOf = [&](const QImage* image) {
    if (image == &indexedSprite.indexed) return indexedSprite.pixels;
    if (image == &indexedHalf.indexed) return indexedHalf.pixels;
    return *image;
  };
  const QImage stage = RandomImage(607, 401, random);
  for (raster::VectorSet set : {raster::VectorSet::Baseline, raster::VectorSet::Avx2}) {
    if (!raster::ChooseVectorSet(set)) continue;
    for (const StageDraw& d : draws) {
      const Picture picture = pictureOf(d.picture);
      const Picture reference = Picture::FromBitmap(CreateBitmapFromImage(referenceOf(d.picture)));
      const Draw at{d.x, d.y, d.width, d.height};
      for (Pixels pixels : kBothPixels) {
        ASSERT_TRUE(SameBothWays(stage, picture, reference, at, pixels))
            << Describe(*d.picture, at)
            << (set == raster::VectorSet::Avx2 ? " (AVX2)" : " (baseline)");
      }
    }
  }
}

// Where a draw is laid: over a ground of its own, one that shares the destination's pixels
// (as the stage's surfaces share a picture copied whole), or the destination itself.
enum class Ground { OfItsOwn, SharingTheDestination, TheDestination };

// Laid over a ground, the one pass gives what copying the area from the ground and then
// drawing by the steps gives: where the picture's block is the area, read from the ground
// in the same pass, and where it is not, copied first.
TEST_F(OnePassKeyedDraw, OverAGroundGivesTheCopyAndThenTheSteps) {
  QRandomGenerator random(58);
  for (raster::VectorSet set : {raster::VectorSet::Baseline, raster::VectorSet::Avx2}) {
    if (!raster::ChooseVectorSet(set)) continue;
    for (int trial = 0; trial < 600; ++trial) {
      const int bw = 1 + random.bounded(40), bh = 1 + random.bounded(12);
      const int stageWidth = 1 + random.bounded(48), stageHeight = 1 + random.bounded(16);
      const IndexedPicture indexed = RandomIndexedPicture(bw, bh, random);
      const bool fromIndexes = random.bounded(2) == 0;
      const QImage colours = fromIndexes ? indexed.pixels : RandomImage(bw, bh, random);
      const Picture picture = fromIndexes ? Picture::FromIndexed(indexed.indexed)
                                          : Picture::FromBitmap(CreateBitmapFromImage(colours));
      const Picture reference = Picture::FromBitmap(CreateBitmapFromImage(colours));
      const QImage stage = RandomImage(stageWidth, stageHeight, random);
      const QImage groundPixels = RandomImage(stageWidth, stageHeight, random);
      const Draw d = RandomDraw(bw, bh, stageWidth, stageHeight, random);
      const QRect block = d.width > 0 && d.height > 0 ? QRect(d.x, d.y, d.width, d.height)
                                                      : QRect(d.x, d.y, bw, bh);
      const QRect area = random.bounded(4) != 0
                             ? block
                             : block.adjusted(random.bounded(-2, 3), random.bounded(-2, 3),
                                              random.bounded(-2, 3), random.bounded(-2, 3));
      const Ground ground = static_cast<Ground>(random.bounded(3));
      for (Pixels pixels : kBothPixels) {
        Canvas onePass(stage), steps(stage);
        const QImage& groundImage = ground == Ground::OfItsOwn ? groundPixels : stage;
        Canvas onePassGround(groundImage), stepsGround(groundImage);
        if (pixels == Pixels::Own) onePass.image().detach();
        const bool itself = ground == Ground::TheDestination;
        DrawTransparentOnto(onePass.dc(), itself ? onePass.dc() : onePassGround.dc(), area, d.x,
                            d.y, d.width, d.height, picture);
        BitBlt(steps.dc(), area.x(), area.y(), area.width(), area.height(),
               itself ? steps.dc() : stepsGround.dc(), area.x(), area.y(), SRCCOPY);
        DrawTransparentByTheSteps(steps.dc(), d.x, d.y, d.width, d.height, reference);
        ASSERT_EQ(onePass.image(), steps.image())
            << Describe(colours, d) << " over " << area.x() << "," << area.y() << " "
            << area.width() << "x" << area.height() << " of ground kind " << int(ground) << " on "
            << stageWidth << "x" << stageHeight << (fromIndexes ? " from indexes" : "")
            << (pixels == Pixels::Own ? ", own pixels" : ", shared pixels")
            << (set == raster::VectorSet::Avx2 ? " (AVX2)" : " (baseline)");
        ASSERT_EQ(onePassGround.image(), groundImage) << "the ground is only read";
      }
    }
  }
}

// The rule of the key, spelled out: within the drawn block every destination pixel under a
// key pixel keeps its colour, every other takes the picture's; alpha bytes are ORed.
QImage ByTheRule(const QImage& stage, const QImage& picture, int x, int y, int width, int height,
                 bool mirrored) {
  QImage expected = stage.copy();
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= stage.width() || dy >= stage.height()) continue;
      // The centre of destination pixel i, carried back onto the picture.
      const int px = int(std::floor((i + 0.5) * picture.width() / width));
      const int py = int(std::floor((j + 0.5) * picture.height() / height));
      // Read as the bitmap holds it: QImage::pixel would give an RGB32 pixel's top byte
      // as 0xFF.
      const QRgb s = reinterpret_cast<const QRgb*>(
          picture.constScanLine(py))[mirrored ? picture.width() - 1 - px : px];
      QRgb& out = reinterpret_cast<QRgb*>(expected.scanLine(dy))[dx];
      out = (s & 0xFFFFFF) == (kKeyPixel & 0xFFFFFF) ? out | (s & 0xFF000000)
                                                     : s | (out & 0xFF000000);
    }
  }
  return expected;
}

TEST_F(OnePassKeyedDraw, FollowsTheRuleOfTheKeyPixelByPixel) {
  QRandomGenerator random(21);
  for (raster::VectorSet set : {raster::VectorSet::Baseline, raster::VectorSet::Avx2}) {
    if (!raster::ChooseVectorSet(set)) continue;
    for (int trial = 0; trial < 300; ++trial) {
      const int bw = 1 + random.bounded(40), bh = 1 + random.bounded(10);
      const QImage pictureImage = RandomImage(bw, bh, random);
      const QImage stage = RandomImage(50, 14, random);
      const Picture picture = Picture::FromBitmap(CreateBitmapFromImage(pictureImage));
      const int x = random.bounded(-bw, 50), y = random.bounded(-bh, 14);
      const int kind = random.bounded(3);
      const int width = kind == 0 ? 1 + random.bounded(60) : bw;
      const int height = kind == 0 ? 1 + random.bounded(20) : bh;
      Canvas work(stage);
      DrawTransparent(work.dc(), x, y, kind == 2 ? -bw : width, height, picture);
      ASSERT_TRUE(
          SameBytes(work.image(), ByTheRule(stage, pictureImage, x, y, width, height, kind == 2)))
          << Describe(pictureImage, {x, y, kind == 2 ? -bw : width, height});
    }
  }
}

}  // namespace
