// Scratch that holds pixels only for the part drawn on it: every draw and read through its
// context gives the pixels the whole surface would, and one that strays outside the part
// first gives it all of them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "ColourTable.h"
#include "PixelGrid.h"
#include "Surface.h"

namespace {

// Builds a table of copy, stretch, keyed, image and text calls and runs each on two fresh scenes,
// one surface holding all its pixels and one holding only kPart, then requires the same bytes from
// both. Every table entry says beforehand whether it stays in the part, and PixelsHeld must agree:
// kPart after a call inside, kWhole after one that strays. PixelsHeld has to be read before
// Image(), since asking for the image gives the surface all its pixels. The remaining tests cover
// scratch let go, surfaces that already have pixels or a picture, and a part at the origin.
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
  // Both the source of draws into the surface and the target of reads from it, so its bytes are
  // compared as well as the surface's.
  Canvas canvas{Grid{"wrgbyw", "kKpqwr", "gbrKyk"}};

  // The temporary Canvas lives to the end of the full expression, so its dc stays valid for the
  // whole copy. The ground then differs from the surface's 'b' at every pixel, which shows up a
  // pixel taken from the wrong one.
  Scene() { BitBlt(ground.hDC(), 0, 0, 6, 3, Canvas(kGround).dc(), 0, 0, SRCCOPY); }
};

// Where a call lies against the part the surface holds, and so what it holds after.
enum class Lies { Inside, Across, Outside };

// The function runs once on each of two scenes, so it must draw only with its arguments or with
// things it makes anew; state left by the first run would spoil the comparison.
struct Draw {
  const char* what;
  Lies lies;
  std::function<void(Scene&, HDC)> draw;
};

// Goes row by row to leave out the padding that aligns QImage scan lines to 4 bytes. Raw bytes
// also show a difference in the unused byte of an RGB32 pixel, which QImage's own comparison
// ignores.
QByteArray BytesOf(const QImage& image) {
  QByteArray bytes;
  for (int y = 0; y < image.height(); ++y) {
    bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                 static_cast<qsizetype>(image.width()) * image.depth() / 8);
  }
  return bytes;
}

std::vector<Draw> Draws() {
  std::vector<Draw> draws;
  const std::pair<const char*, uint32_t> rops[] = {
      {"SRCCOPY", SRCCOPY}, {"SRCAND", SRCAND}, {"SRCPAINT", SRCPAINT}};
  // The part is columns 2 and 3: the first place covers column 3 only, the second columns 3 and 4,
  // the third columns 0 and 1.
  const std::tuple<Lies, QRect> places[] = {{Lies::Inside, QRect(3, 1, 1, 2)},
                                            {Lies::Across, QRect(3, 0, 2, 2)},
                                            {Lies::Outside, QRect(0, 0, 2, 3)}};
  for (const auto& [name, rop] : rops) {
    for (const auto& [lies, r] : places) {
      // Captured by value, because the function runs after Draws has returned and its locals are
      // gone.
      draws.push_back({name, lies, [r, rop](Scene& s, HDC dc) {
                         BitBlt(dc, r.x(), r.y(), r.width(), r.height(), s.canvas.dc(), 1, 0, rop);
                       }});
      draws.push_back({name, lies, [r, rop](Scene& s, HDC dc) {
                         // With the surface as the source, reading beyond the part counts as
                         // straying just as drawing there does.
                         BitBlt(s.canvas.dc(), 0, 0, r.width(), r.height(), dc, r.x(), r.y(), rop);
                       }});
    }
  }
  // Here x is the left edge and a negative width only mirrors: keyed(2, -2) covers columns 2 and
  // 3. StretchBlt below runs leftwards from x instead: 3 with width -2 covers columns 3 and 2,
  // while 4 with width -3 covers 4, 3 and 2 and so strays.
  const auto keyed = [](int x, int width, bool runs, bool ground) {
    return [=](Scene& s, HDC dc) {
      HDC under = ground ? s.ground.hDC() : nullptr;
      if (runs) {
        KeyedBltRuns(dc, x, 0, width, 3, s.runs, kKey, under);
      } else {
        KeyedBlt(dc, x, 0, width, 3, s.picture.bitmap(), kKey, under);
      }
    };
  };
  const std::vector<Draw> others = {
      {"a monochrome copy into it", Lies::Inside,
       [](Scene&, HDC dc) {
         BitBlt(dc, 2, 0, 2, 3, Canvas(Grid{"10", "01", "11"}).dc(), 0, 0, SRCCOPY);
       }},
      {"read into a monochrome bitmap", Lies::Inside,
       [](Scene&, HDC dc) {
         Canvas mono(Canvas::New{2, 3, true});
         // A copy from colour to monochrome sets the bits whose source pixel has the source's
         // background colour and clears the others.
         SetBkColor(dc, ColourOf('r'));
         BitBlt(mono.dc(), 0, 0, 2, 3, dc, 2, 0, SRCCOPY);
         // The monochrome bitmap goes away with this function, so its bits are drawn back onto the
         // surface, where the comparison sees them.
         BitBlt(dc, 2, 0, 2, 3, mono.dc(), 0, 0, SRCAND);
       }},
      {"stretched into it", Lies::Inside,
       [](Scene& s, HDC dc) { StretchBlt(dc, 2, 0, 2, 3, s.canvas.dc(), 1, 0, 1, 2, SRCCOPY); }},
      {"stretched into it mirrored", Lies::Inside,
       [](Scene& s, HDC dc) { StretchBlt(dc, 3, 0, -2, 3, s.canvas.dc(), 0, 0, 3, 3, SRCCOPY); }},
      {"stretched across it mirrored", Lies::Across,
       [](Scene& s, HDC dc) { StretchBlt(dc, 4, 0, -3, 3, s.canvas.dc(), 0, 0, 2, 3, SRCCOPY); }},
      {"stretched from it", Lies::Inside,
       [](Scene& s, HDC dc) { StretchBlt(s.canvas.dc(), 0, 0, 5, 3, dc, 2, 0, 2, 3, SRCCOPY); }},
      {"stretched from across it", Lies::Across,
       [](Scene& s, HDC dc) { StretchBlt(s.canvas.dc(), 0, 0, 5, 2, dc, 1, 1, 3, 2, SRCCOPY); }},
      {"keyed", Lies::Inside, keyed(2, 2, false, false)},
      {"keyed over a ground", Lies::Inside, keyed(2, 2, false, true)},
      {"keyed mirrored over a ground", Lies::Inside, keyed(2, -2, false, true)},
      {"keyed across", Lies::Across, keyed(3, 2, false, true)},
      {"keyed beside", Lies::Outside, keyed(4, -2, false, false)},
      {"keyed from runs", Lies::Inside, keyed(2, 2, true, false)},
      {"keyed from runs over a ground", Lies::Inside, keyed(2, 2, true, true)},
      {"keyed from runs mirrored over a ground", Lies::Inside, keyed(2, -2, true, true)},
      {"keyed from runs across", Lies::Across, keyed(1, -2, true, true)},
      {"the ground of a keyed draw", Lies::Across,
       [](Scene& s, HDC dc) { KeyedBlt(s.canvas.dc(), 2, 0, 2, 3, s.picture.bitmap(), kKey, dc); }},
      {"a bitmap laid in it", Lies::Inside,
       [](Scene& s, HDC dc) {
         DrawStateA(dc, nullptr, nullptr, s.picture.bitmap(), 0, 2, 0, 0, 0, DST_BITMAP);
       }},
      {"a bitmap laid across it", Lies::Across,
       [](Scene& s, HDC dc) {
         // The picture is two pixels wide, so from x 1 it covers columns 1 and 2, one of them
         // outside the part.
         DrawStateA(dc, nullptr, nullptr, s.picture.bitmap(), 0, 1, 0, 0, 0, DST_BITMAP);
       }},
      {"an icon laid in it", Lies::Inside,
       [](Scene&, HDC dc) {
         HICON icon = CreateIconFromImage(ColourImage(Grid{"rg", "gb", "bw"}));
         DrawStateA(dc, nullptr, nullptr, icon, 0, 2, 0, 0, 0, DST_ICON);
         DestroyIcon(icon);
       }},
      {"text", Lies::Across,
       [](Scene&, HDC dc) {
         // The box is exactly the part, yet text is expected to give the surface all its pixels,
         // as is asking for its bitmap.
         GdiRect box{2, 0, 4, 3};
         DrawTextA(dc, "A", 1, &box, 0);
       }},
      {"its bitmap", Lies::Across, [](Scene&, HDC dc) { CurrentBitmap(dc); }},
  };
  draws.insert(draws.end(), others.begin(), others.end());
  return draws;
}

TEST(SurfacePart, DrawsAndReadsGiveWhatTheWholeSurfaceWould) {
  for (const Draw& draw : Draws()) {
    SCOPED_TRACE(draw.what);
    SCOPED_TRACE(static_cast<int>(draw.lies));
    Scene whole, part;
    // The part is drawn over first, as its caller must.
    const auto start = [](HDC dc) {
      BitBlt(dc, 2, 0, 2, 3, Canvas(Grid{"rg", "gr", "ry"}).dc(), 0, 0, SRCCOPY);
    };
    start(whole.surface.hDC());
    HDC dc = part.surface.hDCToDrawOver(kPart);
    start(dc);
    EXPECT_EQ(part.surface.PixelsHeld(), kPart);
    draw.draw(whole, whole.surface.hDC());
    draw.draw(part, dc);
    EXPECT_EQ(part.surface.PixelsHeld(), draw.lies == Lies::Inside ? kPart : kWhole);
    EXPECT_EQ(BytesOf(part.canvas.image()), BytesOf(whole.canvas.image()));
    EXPECT_EQ(BytesOf(part.surface.Image()), BytesOf(whole.surface.Image()));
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
  // Columns 2 and 3 were red before the scratch was let go; they must come back as the surface's
  // own colour.
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"bbbbgg", "bbbbgg", "bbbbgg"}));
}

// A surface that holds pixels already, or a picture, keeps drawing on all of them.
TEST(SurfacePart, OnlyASurfaceWithoutPixelsTakesAPart) {
  Surface drawn(6, 3, ColourOf('b'));
  // One pixel drawn through hDC() is enough for the surface to hold all of them.
  BitBlt(drawn.hDC(), 0, 0, 1, 1, Canvas(1, 1, 'r').dc(), 0, 0, SRCCOPY);
  drawn.hDCToDrawOver(kPart);
  EXPECT_EQ(drawn.PixelsHeld(), kWhole);

  Surface pictured(6, 3, ColourOf('b'));
  pictured.SetPicture(Picture::FromBitmap(CreateBitmapFromImage(ColourImage(kGround))));
  pictured.hDCToDrawOver(kPart);
  EXPECT_EQ(pictured.PixelsHeld(), kWhole);
  EXPECT_EQ(ReadGrid(*CurrentBitmap(pictured.hDC())), kGround);
}

// A part at the surface's own origin, as the left slot's column is, is keyed over the
// ground's pixels of that part in the one pass, as a part elsewhere is.
TEST(SurfacePart, APartAtTheOriginIsKeyedOverItsGroundInOnePass) {
  const QRect atOrigin(0, 0, 2, 3);
  for (const bool runs : {false, true}) {
    for (const int width : {2, -2}) {
      SCOPED_TRACE(runs);
      SCOPED_TRACE(width);
      Scene whole, part;
      const auto draw = [&](Scene& s, HDC dc) {
        return runs ? KeyedBltRuns(dc, 0, 0, width, 3, s.runs, kKey, s.ground.hDC())
                    : KeyedBlt(dc, 0, 0, width, 3, s.picture.bitmap(), kKey, s.ground.hDC());
      };
      // Nothing is drawn over the part first: with a ground given, the keyed draw itself fills
      // each pixel of it.
      EXPECT_TRUE(draw(whole, whole.surface.hDC()));
      EXPECT_TRUE(draw(part, part.surface.hDCToDrawOver(atOrigin)));
      EXPECT_EQ(part.surface.PixelsHeld(), atOrigin);
      EXPECT_EQ(BytesOf(part.surface.Image()), BytesOf(whole.surface.Image()));
    }
  }
}

}  // namespace
