// The colour-keyed blitter, on tiny destinations written as grids of letters (one per
// pixel) so that every pixel of a result is checked, and at the callers' own sizes.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "DrawEffect.h"
#include "GameState.h"
#include "Gdi.h"
#include "Picture.h"
#include "PixelGrid.h"

namespace {

// The natural size of the picture is the grid's, one pixel a letter, and the tests that pass a
// negative or zero width depend on it.
Picture BitmapPicture(const Grid& grid) {
  return Picture::FromBitmap(CreateBitmapFromImage(ColourImage(grid)));
}

// The key colour lives in the shared game state, not in the arguments of the draw. It is set
// before each test and put back after, since one test changes it and the next would otherwise draw
// with the wrong key.
class DrawTransparentTest : public ::testing::Test {
 protected:
  void SetUp() override { Game().KeyColor = kKey; }
  void TearDown() override { Game().KeyColor = kKey; }
};

TEST_F(DrawTransparentTest, OnlyTheExactKeyColourLetsTheDestinationShow) {
  Canvas work(Grid{"yyyyy", "yyyyy", "yyyyy"});
  DrawTransparent(work.dc(), 1, 0, 3, 2, BitmapPicture({"Kpq", "rKb"}));
  EXPECT_EQ(work.grid(), (Grid{"yypqy", "yryby", "yyyyy"}));
}

// With green as the key, g lets the white through and K, the usual key, is drawn like any other
// colour: gKr over www gives wKr.
TEST_F(DrawTransparentTest, TheKeyIsTheSharedKeyColour) {
  Game().KeyColor = Rgb(0, 255, 0);
  Canvas work(Grid{"www"});
  DrawTransparent(work.dc(), 0, 0, 3, 1, BitmapPicture({"gKr"}));
  EXPECT_EQ(work.grid(), (Grid{"wKr"}));
}

// The sign of the width only mirrors; x remains the left edge. At x = 1 the row rgK turns into K,
// g, r in columns 1 to 3, so the key falls on column 1 and the row reads wwgrw.
TEST_F(DrawTransparentTest, ANegativeWidthMirrorsAtTheNaturalSize) {
  struct Case {
    int width, height;
    Grid expected;
  };
  const Case cases[] = {
      {3, 2, {"wrgww", "wbwyw", "wwwww"}},
      {-3, 2, {"wwgrw", "wywbw", "wwwww"}},
      // The height goes with the width: a negative width takes the natural height too.
      {-3, 3, {"wwgrw", "wywbw", "wwwww"}},
  };
  for (const Case& c : cases) {
    Canvas work(Grid{"wwwww", "wwwww", "wwwww"});
    DrawTransparent(work.dc(), 1, 0, c.width, c.height, BitmapPicture({"rgK", "bKy"}));
    EXPECT_EQ(work.grid(), c.expected) << c.width << " x " << c.height;
  }
}

// A sprite as the stage draws it, 200 x 400 into a slot, as it is and mirrored.
TEST_F(DrawTransparentTest, AMirroredSpriteIsTheExactMirrorOfTheUnmirroredOne) {
  // A fixed seed gives the same sprite on every run.
  QRandomGenerator random(3);
  QImage sprite(200, 400, QImage::Format_RGB32);
  for (int y = 0; y < sprite.height(); ++y) {
    for (int x = 0; x < sprite.width(); ++x) {
      sprite.setPixel(x, y, random.bounded(3) == 0 ? ToQRgb(kKey) : random.generate() | 0xFF000000);
    }
  }
  QImage stage(600, 400, QImage::Format_RGB32);
  // One plain colour is needed here: the plain result is flipped along with the background seen
  // through its key pixels, and a patterned stage would no longer match.
  stage.fill(qRgb(10, 20, 30));
  const Picture picture = Picture::FromBitmap(CreateBitmapFromImage(sprite));
  Canvas plain(stage);
  Canvas mirrored(stage);
  DrawTransparent(plain.dc(), 200, 0, 200, 400, picture);
  DrawTransparent(mirrored.dc(), 200, 0, -200, 400, picture);
  EXPECT_EQ(mirrored.image().copy(200, 0, 200, 400),
            plain.image().copy(200, 0, 200, 400).mirrored(true, false));
  // The mirror comparison alone would also hold if neither call drew anything, so one pixel is
  // checked against the sprite itself.
  EXPECT_EQ(plain.image().pixel(200 + 5, 7),
            sprite.pixel(5, 7) == ToQRgb(kKey) ? qRgb(10, 20, 30) : sprite.pixel(5, 7));
  // Outside the slot nothing changed.
  EXPECT_EQ(mirrored.image().copy(0, 0, 200, 400), stage.copy(0, 0, 200, 400));
  EXPECT_EQ(mirrored.image().copy(400, 0, 200, 400), stage.copy(400, 0, 200, 400));
}

// Each source pixel becomes a 2 x 2 block, and the block of the key is clear as a whole. The fifth
// column lies outside the draw and stays white.
TEST_F(DrawTransparentTest, APictureIsScaledBeforeTheMaskIsMade) {
  Canvas work(Grid{"wwwww", "wwwww", "wwwww", "wwwww"});
  DrawTransparent(work.dc(), 0, 0, 4, 4, BitmapPicture({"Kr", "gb"}));
  EXPECT_EQ(work.grid(), (Grid{"wwrrw", "wwrrw", "ggbbw", "ggbbw"}));
}

TEST_F(DrawTransparentTest, WhatFallsOutsideTheDestinationIsClipped) {
  Canvas work(Grid{"www", "www"});
  // Starting at column -1, r is lost and g and b land on columns 0 and 1. The second draw starts
  // at column 3, just past the right edge, and leaves no pixel.
  DrawTransparent(work.dc(), -1, 1, 3, 1, BitmapPicture({"rgb"}));
  DrawTransparent(work.dc(), 3, 0, 3, 1, BitmapPicture({"rgb"}));
  EXPECT_EQ(work.grid(), (Grid{"www", "gbw"}));
}

TEST_F(DrawTransparentTest, NoPictureAndAMetafileDrawNothing) {
  // Counted before any canvas exists and compared once each has gone out of scope, so the two
  // counts should be equal.
  const int before = GdiLiveObjects();
  for (const Picture& picture : {Picture(), Picture::Metafile()}) {
    Canvas work(Grid{"rgb"});
    DrawTransparent(work.dc(), 0, 0, 3, 1, picture);
    DrawTransparent(work.dc(), 0, 0, -3, 1, picture);
    EXPECT_EQ(work.grid(), (Grid{"rgb"}));
  }
  EXPECT_EQ(GdiLiveObjects(), before);
}

// An icon's own image (2 x 1: red, clear) and a larger one in its file (4 x 2: blue with a
// clear last column).
Picture IconPicture() {
  // The two images differ in both size and colour, so a result tells which one was drawn: red for
  // the icon's own, blue for the larger.
  QImage own(2, 1, QImage::Format_ARGB32_Premultiplied);
  own.setPixel(0, 0, qRgb(255, 0, 0));
  own.setPixel(1, 0, qRgba(0, 0, 0, 0));
  QImage large(4, 2, QImage::Format_ARGB32_Premultiplied);
  large.fill(qRgb(0, 0, 255));
  for (int y = 0; y < 2; ++y) large.setPixel(3, y, qRgba(0, 0, 0, 0));
  return Picture::FromIcon(CreateIconFromImage(own, {own, large}));
}

TEST_F(DrawTransparentTest, AnIconIsDrawnWithItsOwnMaskAndNeverMirrored) {
  struct Case {
    int width, height;
    Grid expected;
  };
  // At 4 x 2 the larger image fits exactly and its clear last column leaves column 4 black. A
  // negative or zero width gives the own image at 2 x 1; mirrored, its red pixel would be on
  // column 2 instead of column 1.
  const Case cases[] = {
      {4, 2, {"kbbbk", "kbbbk"}},
      {-200, 400, {"krkkk", "kkkkk"}},
      {0, 0, {"krkkk", "kkkkk"}},
  };
  const Picture icon = IconPicture();
  for (const Case& c : cases) {
    const int before = GdiLiveObjects();
    Canvas work(Grid{"kkkkk", "kkkkk"});
    DrawTransparent(work.dc(), 1, 0, c.width, c.height, icon);
    EXPECT_EQ(work.grid(), c.expected) << c.width << " x " << c.height;
    EXPECT_EQ(GdiLiveObjects(), before + 2) << "only the destination is left";
  }
}

TEST_F(DrawTransparentTest, LeavesTheDestinationColoursAndReleasesWhatItMade) {
  const Picture bitmap = BitmapPicture({"rK", "Kb"});
  const Picture icon = IconPicture();
  for (const Picture* picture : {&bitmap, &icon}) {
    Canvas work(Grid{"kkkk", "kkkk"});
    // Distinctive colours, so that a draw which left its own behind would be noticed.
    SetBkColor(work.dc(), Rgb(1, 2, 3));
    SetTextColor(work.dc(), Rgb(4, 5, 6));
    const HBITMAP selected = CurrentBitmap(work.dc());
    // Taken with the canvas already alive, so nothing is added for it in the comparison, unlike in
    // the icon test.
    const int before = GdiLiveObjects();
    DrawTransparent(work.dc(), 0, 0, 4, 2, *picture);
    DrawTransparent(work.dc(), 0, 0, -2, 2, *picture);
    EXPECT_EQ(GdiLiveObjects(), before);
    EXPECT_EQ(GetBkColor(work.dc()), Rgb(1, 2, 3));
    EXPECT_EQ(GetTextColor(work.dc()), Rgb(4, 5, 6));
    EXPECT_EQ(CurrentBitmap(work.dc()), selected);
  }
}

}  // namespace
