// Pictures whose pixels are let go between uses: kept packed, and given back pixel for
// pixel whenever they are asked for again.
#include <gtest/gtest.h>

#include "PackedPicture.h"
#include "PixelGrid.h"
#include "Surface.h"

namespace {

// A picture of the given number of colours, each in a run of its own along the rows.
QImage OfColours(int colours) {
  QImage image(32, 16, QImage::Format_RGB32);
  for (int i = 0; i < image.width() * image.height(); ++i) {
    const int colour = i * colours / (image.width() * image.height());
    image.setPixel(i % image.width(), i / image.width(),
                   qRgb(colour, 255 - colour / 2, colour % 7));
  }
  return image;
}

Picture BitmapOf(const QImage& image) {
  return Picture::FromBitmap(CreateBitmapFromImage(image));
}

TEST(PackedPicture, GivesBackEveryPixelWhetherPackedOrNot) {
  const struct {
    const char* what;
    QImage image;
    bool packed;
  } cases[] = {
      {"one colour", OfColours(1), true},
      {"256 colours", OfColours(256), true},
      {"257 colours", OfColours(257), false},
      {"a swatch grid", ColourImage({"rgbK", "pqwk"}), true},
  };
  for (const auto& c : cases) {
    const PackedPicture packed(BitmapOf(c.image));
    EXPECT_EQ(packed.Packed(), c.packed) << c.what;
    const Picture unpacked = packed.Unpack();
    ASSERT_EQ(unpacked.Type(), PictureKind::Bitmap) << c.what;
    EXPECT_EQ(unpacked.Runs() != nullptr, c.packed) << "drawn keyed from its indexes: " << c.what;
    EXPECT_EQ(unpacked.Bitmap()->image.format(), QImage::Format_RGB32) << c.what;
    EXPECT_EQ(unpacked.Bitmap()->image, c.image) << c.what;
  }
}

TEST(PackedPicture, AnIconIsKeptAsItIs) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 0, 0, 0));
  const Picture icon = Picture::FromIcon(CreateIconFromImage(image));
  const PackedPicture packed(icon);
  EXPECT_FALSE(packed.Packed());
  EXPECT_EQ(packed.Unpack().Icon(), icon.Icon());
}

// The first load reads the file; every later one gives the same pixels from the packed
// copy, even when the file has changed since.
TEST(PackedPicture, LoadsOnceAndGivesTheSamePixelsAfter) {
  int loads = 0;
  QImage onDisk = OfColours(40);
  const QImage first = onDisk;
  const auto load = LoadOnceKeepPacked([&] {
    ++loads;
    return BitmapOf(onDisk);
  });
  EXPECT_EQ(load().Bitmap()->image, first);
  onDisk = OfColours(3);
  EXPECT_EQ(load().Bitmap()->image, first);
  EXPECT_EQ(load().Bitmap()->image, first);
  EXPECT_EQ(loads, 1);
}

TEST(Surface, APictureLetGoComesBackFromItsLoadWhenNextAskedFor) {
  Surface surface(4, 2, ColourOf('w'));
  int loads = 0;
  surface.SetPictureOnFirstUse([&loads] {
    ++loads;
    return BitmapOf(ColourImage({"rg", "by"}));
  });
  EXPECT_EQ(ReadGrid(*surface.GetPicture().Bitmap()), (Grid{"rg", "by"}));
  surface.ReleasePicture();
  EXPECT_EQ(loads, 1) << "let go, not loaded again until asked for";
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"rgww", "byww"}));
  EXPECT_EQ(loads, 2);

  // A picture given outright has no load to come back from: it stays.
  surface.SetPicture(BitmapOf(ColourImage({"kk", "kk"})));
  surface.ReleasePicture();
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"kkww", "kkww"}));
  EXPECT_EQ(loads, 2);
}

// A picture at least as large as the image covers every pixel: none keeps the colour the
// surface had, nor anything else.
TEST(Surface, APictureAsLargeAsTheImageCoversEveryPixel) {
  const std::pair<const char*, Grid> cases[] = {
      {"the same size", {"rgb", "ypq"}},
      {"taller", {"rgb", "ypq", "kkk"}},
      {"wider", {"rgbk", "ypqk"}},
  };
  for (const auto& [what, grid] : cases) {
    Surface surface(3, 2, ColourOf('w'));
    surface.ReplacePicture([&grid] { return BitmapOf(ColourImage(grid)); });
    EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"rgb", "ypq"})) << what;
  }
}

// A picture laid over pixels the last clear kept draws into those pixels: it need not map
// and fault in fresh memory (a picture wider than the image cannot lend it its own).
TEST(Surface, APictureCoveringTheImageDrawsIntoThePixelsTheLastClearKept) {
  Surface surface(3, 2, ColourOf('w'));
  BitBlt(surface.hDC(), 0, 0, 3, 2, Canvas(Grid{"rgb", "ypq"}).dc(), 0, 0, SRCCOPY);
  const uchar* kept = surface.Image().constBits();
  surface.Cls();
  surface.SetPicture(BitmapOf(ColourImage({"bgrk", "qpyk"})));
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"bgr", "qpy"}));
  EXPECT_EQ(surface.Image().constBits(), kept);
}

}  // namespace
