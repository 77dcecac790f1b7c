// Scratch that holds pixels only for the part drawn on it: every draw and read through its
// context gives the pixels the whole surface would, and one that strays outside the part
// first gives it all of them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ColourTable.h"
#include "PixelGrid.h"
#include "Surface.h"

namespace {

const QRect kPart(2, 0, 2, 3);
const QRect kWhole(0, 0, 6, 3);
const Grid kGround{"yyggyy", "gyygyg", "yggyyg"};
const Grid kPicture{"rK", "KK", "rr"};

// Surfaces of one colour, with a ground and a picture to draw from.
struct Scene {
  Surface surface{6, 3, ColourOf('b')};
  Surface ground{6, 3, ColourOf('k')};
  Canvas picture{kPicture};
  raster::IndexRuns runs = raster::IndexRuns::Of(*WithColourTable(ColourImage(kPicture)));
  Canvas canvas{Grid{"wwwwww", "wwwwww", "wwwwww"}};

  Scene() { BitBlt(ground.hDC(), 0, 0, 6, 3, Canvas(kGround).dc(), 0, 0, SRCCOPY); }
};

struct Draw {
  const char* what;
  std::function<void(Scene&, HDC)> draw;
  std::optional<QRect> held;  // what the surface holds after it, when that is fixed
};

const Draw kDraws[] = {
    {"copied into the part",
     [](Scene& s, HDC dc) { BitBlt(dc, 3, 1, 1, 2, s.canvas.dc(), 0, 0, SRCCOPY); }, kPart},
    {"copied across its edge",
     [](Scene& s, HDC dc) { BitBlt(dc, 3, 0, 2, 2, s.canvas.dc(), 0, 0, SRCCOPY); }, kWhole},
    {"read from the part",
     [](Scene& s, HDC dc) { BitBlt(s.canvas.dc(), 0, 0, 2, 3, dc, 2, 0, SRCCOPY); }, kPart},
    {"read beside it",
     [](Scene& s, HDC dc) { BitBlt(s.canvas.dc(), 0, 0, 4, 3, dc, 0, 0, SRCCOPY); }, kWhole},
    {"keyed over a ground",
     [](Scene& s, HDC dc) { KeyedBlt(dc, 2, 0, 2, 3, s.picture.bitmap(), kKey, s.ground.hDC()); },
     kPart},
    {"keyed from runs, mirrored, over a ground",
     [](Scene& s, HDC dc) { KeyedBltRuns(dc, 2, 0, -2, 3, s.runs, kKey, s.ground.hDC()); }, kPart},
    {"keyed beside it",
     [](Scene& s, HDC dc) { KeyedBlt(dc, 3, 0, 2, 3, s.picture.bitmap(), kKey); }, kWhole},
    {"a bitmap laid in it",
     [](Scene& s, HDC dc) {
       DrawStateA(dc, nullptr, nullptr, s.picture.bitmap(), 0, 2, 0, 0, 0, DST_BITMAP);
     },
     kPart},
    {"stretched into it",
     [](Scene& s, HDC dc) { StretchBlt(dc, 3, 0, -1, 3, s.canvas.dc(), 0, 0, 2, 1, SRCCOPY); },
     std::nullopt},
};

TEST(SurfacePart, DrawsAndReadsGiveWhatTheWholeSurfaceWould) {
  for (const Draw& draw : kDraws) {
    SCOPED_TRACE(draw.what);
    Scene whole, part;
    // The part is drawn over first, as its caller must.
    const auto start = [](HDC dc) {
      BitBlt(dc, 2, 0, 2, 3, Canvas(Grid{"rg", "gr", "rr"}).dc(), 0, 0, SRCCOPY);
    };
    start(whole.surface.hDC());
    HDC dc = part.surface.hDCToDrawOver(kPart);
    start(dc);
    EXPECT_EQ(part.surface.PixelsHeld(), kPart);
    draw.draw(whole, whole.surface.hDC());
    draw.draw(part, dc);
    if (draw.held) {
      EXPECT_EQ(part.surface.PixelsHeld(), *draw.held);
    }
    EXPECT_EQ(part.canvas.grid(), whole.canvas.grid());
    EXPECT_EQ(ReadGrid(*CurrentBitmap(part.surface.hDC())),
              ReadGrid(*CurrentBitmap(whole.surface.hDC())));
    EXPECT_EQ(part.surface.PixelsHeld(), kWhole);
  }
}

TEST(SurfacePart, ScratchLetGoHoldsItsColourAndDrawsElsewhereNext) {
  Surface surface(6, 3, ColourOf('b'));
  HDC dc = surface.hDCToDrawOver(kPart);
  BitBlt(dc, 2, 0, 2, 3, Canvas(2, 3, 'r').dc(), 0, 0, SRCCOPY);
  surface.LetScratchGoKeepingPixels();
  EXPECT_EQ(surface.PixelsHeld(), QRect());
  EXPECT_EQ(surface.PlainColour(), ToQRgb(ColourOf('b')));
  // The kept pixels serve the next part of their size, wherever it lies.
  dc = surface.hDCToDrawOver(QRect(4, 0, 2, 3));
  BitBlt(dc, 4, 0, 2, 3, Canvas(2, 3, 'g').dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(surface.PixelsHeld(), QRect(4, 0, 2, 3));
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"bbbbgg", "bbbbgg", "bbbbgg"}));
}

// A surface that holds pixels already, or a picture, keeps drawing on all of them.
TEST(SurfacePart, OnlyASurfaceWithoutPixelsTakesAPart) {
  Surface drawn(6, 3, ColourOf('b'));
  BitBlt(drawn.hDC(), 0, 0, 1, 1, Canvas(1, 1, 'r').dc(), 0, 0, SRCCOPY);
  drawn.hDCToDrawOver(kPart);
  EXPECT_EQ(drawn.PixelsHeld(), kWhole);

  Surface pictured(6, 3, ColourOf('b'));
  pictured.SetPicture(Picture::FromBitmap(CreateBitmapFromImage(ColourImage(kGround))));
  pictured.hDCToDrawOver(kPart);
  EXPECT_EQ(pictured.PixelsHeld(), kWhole);
  EXPECT_EQ(ReadGrid(*CurrentBitmap(pictured.hDC())), kGround);
}

}  // namespace
