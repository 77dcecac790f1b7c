// The raster layer: bitmaps, contexts and the copies between them, text, icons, picture
// files, surfaces and the widget that shows one. Bitmaps are tiny and written as grids of
// letters, one per pixel, so that every pixel of a result is checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DataFile.h"
#include "Gdi.h"
#include "Picture.h"
#include "PixelGrid.h"
#include "PlainRaster.h"
#include "RuntimeError.h"
#include "Surface.h"
#include "SurfaceView.h"
#include "TestSupport.h"

namespace {

// ---- Objects --------------------------------------------------------------------------

TEST(GdiObjects, ContextsAndBitmapsAreCountedUntilReleased) {
  // Counts are compared with this starting value, not with fixed numbers, so objects that are
  // already alive do not disturb the test.
  const int before = GdiLiveObjects();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(nullptr, 3, 2);
  EXPECT_EQ(GdiLiveObjects(), before + 2);

  // A new context already holds a bitmap, a monochrome one, and selecting another hands it back.
  // That stock bitmap is not in the count: before + 2 covers only the context and the colour
  // bitmap.
  HBITMAP stock = SelectObject(dc, colour);
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->monochrome);
  EXPECT_EQ(CurrentBitmap(dc), colour);
  EXPECT_FALSE(DeleteObject(colour)) << "a selected bitmap stays";
  EXPECT_EQ(GdiLiveObjects(), before + 2);

  // Selecting the stock bitmap again frees the colour one. DeleteObject refused it above while it
  // was selected and accepts it now, so this step has to come before the deletes.
  EXPECT_EQ(SelectObject(dc, stock), colour);
  EXPECT_TRUE(DeleteObject(colour));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GdiLiveObjects(), before);
}

// A compatible bitmap follows the bitmap selected in the given context: a monochrome one gives
// bits, read back as "00". A null context gives 32-bit colour, read back as "kk".
TEST(GdiObjects, NewBitmapsAreBlackAndTakeTheirKindFromTheContext) {
  Canvas mono(2, 1, '1');
  HBITMAP fromMono = CreateCompatibleBitmap(mono.dc(), 2, 1);
  HBITMAP fromNothing = CreateCompatibleBitmap(nullptr, 2, 1);
  HBITMAP plainMono = CreateBitmap(2, 1, 1, 1, nullptr);
  EXPECT_EQ(ReadGrid(*fromMono), (Grid{"00"}));
  EXPECT_EQ(ReadGrid(*fromNothing), (Grid{"kk"}));
  EXPECT_EQ(ReadGrid(*plainMono), (Grid{"00"}));
  BitmapInfo info;
  // The answer is the number of bytes filled in, so a full BitmapInfo gives its own size.
  EXPECT_EQ(GetObjectA(fromNothing, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 1);
  EXPECT_EQ(info.bmBitsPixel, 32);
  for (HBITMAP b : {fromMono, fromNothing, plainMono}) DeleteObject(b);
}

// New bitmaps, and a bitmap copied whole into a new one, may share their pixels until one
// of them is drawn into; every kind of drawing must part them.
TEST(GdiObjects, BitmapsDrawnIntoLeaveTheOthersAsTheyWere) {
  // The two bitmaps made next have the same size and kind, which makes them candidates for one
  // shared block of black pixels. Drawing into the first must not show in the second.
  Canvas red(1, 1, 'r');
  Canvas drawn(Canvas::New{3, 1, false});
  Canvas untouched(Canvas::New{3, 1, false});
  BitBlt(drawn.dc(), 0, 0, 1, 1, red.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(drawn.grid(), (Grid{"rkk"}));
  EXPECT_EQ(untouched.grid(), (Grid{"kkk"}));

  Canvas source(Grid{"rgb"});
  Canvas copy(Canvas::New{3, 1, false});
  BitBlt(copy.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(copy.grid(), (Grid{"rgb"}));
  // Now an OR into the copy: red OR yellow is yellow, so "rgb" becomes "ygb" in the copy while the
  // source keeps its red.
  Canvas yellow(1, 1, 'y');
  BitBlt(copy.dc(), 0, 0, 1, 1, yellow.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(copy.grid(), (Grid{"ygb"}));
  EXPECT_EQ(source.grid(), (Grid{"rgb"}));
  // The opposite direction: here the source is drawn into after the copy, and the copy must keep
  // the blue that the source loses.
  Canvas again(Canvas::New{3, 1, false});
  BitBlt(again.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
  BitBlt(source.dc(), 2, 0, 1, 1, yellow.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(again.grid(), (Grid{"rgb"}));

  // Icons and text reach the pixels by other calls than BitBlt, so each gets a new bitmap of its
  // own to part from the shared black.
  Canvas icon(Canvas::New{3, 1, false});
  HICON opaque = CreateIconFromImage(ColourImage({"w"}).convertToFormat(QImage::Format_ARGB32));
  DrawStateA(icon.dc(), nullptr, nullptr, opaque, 0, 1, 0, 0, 0, DST_ICON);
  DestroyIcon(opaque);
  EXPECT_EQ(icon.grid(), (Grid{"kwk"}));
  Canvas text(Canvas::New{16, 16, false});
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(16);
  SetDcFont(text.dc(), font);
  SetTextColor(text.dc(), kWhite);
  // The rectangle is exactly one 16-pixel cell, and the full square fills its middle, so pixel (8,
  // 8) is certain to be ink.
  GdiRect all{0, 0, 16, 16};
  DrawTextA(text.dc(), "\x81\xa1", -1, &all, 0);  // "■"
  EXPECT_EQ(text.image().pixel(8, 8), ToQRgb(kWhite));
  // A bitmap made after the drawing must still start black. If the text had gone into shared blank
  // pixels, this one would be white at (8, 8).
  EXPECT_EQ(Canvas(Canvas::New{16, 16, false}).image().pixel(8, 8), ToQRgb(kBlack));
  // Only two of the three columns are copied: "10" arrives and the last bit keeps its initial 0,
  // which gives "100".
  Canvas mono(Canvas::New{3, 1, true});
  Canvas bits(Grid{"101"});
  BitBlt(mono.dc(), 0, 0, 2, 1, bits.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(mono.grid(), (Grid{"100"}));
  // After all the drawing above, new bitmaps of both kinds still begin blank.
  EXPECT_EQ(Canvas(Canvas::New{3, 1, false}).grid(), (Grid{"kkk"}));
  EXPECT_EQ(Canvas(Canvas::New{3, 1, true}).grid(), (Grid{"000"}));
}

// Each setter answers the colour it replaces, so the first call on a new context also shows its
// defaults: white background and black text.
TEST(GdiObjects, ContextColoursAnswerThePreviousValue) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetBkColor(dc, kKey), kWhite);
  EXPECT_EQ(SetTextColor(dc, kKey), kBlack);
  EXPECT_EQ(GetBkColor(dc), kKey);
  EXPECT_EQ(GetTextColor(dc), kKey);
  DeleteDC(dc);
}

TEST(GdiObjects, PlainRgbTranslatesToItself) {
  for (ColorRef colour : {kKey, kBlack, kWhite, Rgb(1, 2, 3)}) {
    // A start value that none of the colours equals, so an output that was never written fails the
    // comparison.
    ColorRef out = 0xDEADBEEF;
    EXPECT_EQ(OleTranslateColor(colour, nullptr, &out), 0);
    EXPECT_EQ(out, colour);
  }
}

// ---- BitBlt ---------------------------------------------------------------------------

TEST(BitBlt, ColourToMonochromeGivesOneExactlyForTheSourceBackground) {
  struct Case {
    ColorRef sourceBack;
    Grid expected;
  };
  const Case cases[] = {
      {kKey, {"1000", "0001"}},
      {Rgb(255, 0, 127), {"0100", "0000"}},
      {kWhite, {"0000", "0010"}},
  };
  for (const Case& c : cases) {
    // K stands at the first and last pixel. With kKey as background only those two become 1, while
    // p and q stay 0. Rgb(255, 0, 127) picks out p alone, so the comparison is exact and has no
    // tolerance.
    Canvas source(Grid{"Kpqk", "gbwK"});
    Canvas mask(4, 2, '0');
    SetBkColor(source.dc(), c.sourceBack);
    BitBlt(mask.dc(), 0, 0, 4, 2, source.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(mask.grid(), c.expected) << "background " << std::hex << c.sourceBack;
  }
}

// A 1 bit is drawn in the destination's background colour and a 0 bit in its text colour, and the
// raster operation is applied after that. With red background and green text, "101" copies as
// "rgr".
TEST(BitBlt, MonochromeToColourTakesTheDestinationColours) {
  struct Case {
    uint32_t rop;
    ColorRef back, text;
    Grid before, expected;
  };
  const Case cases[] = {
      {SRCCOPY, Rgb(255, 0, 0), Rgb(0, 255, 0), {"kkk"}, {"rgr"}},
      // The blitter's two uses: AND with white for 1 keeps, with black for 0 clears.
      {SRCAND, kWhite, kBlack, {"ybg"}, {"ykg"}},
      {SRCAND, kBlack, kWhite, {"ybg"}, {"kbk"}},
      {SRCPAINT, kBlack, Rgb(0, 0, 255), {"rkg"}, {"rbg"}},
  };
  for (const Case& c : cases) {
    // For the last case the bits become black, blue, black. ORed over "rkg" they change only the
    // middle pixel, k to b.
    Canvas bits(Grid{"101"});
    Canvas colour(c.before);
    // The colours are set on the destination context. The source context keeps its defaults, so a
    // copy that took them from there would fail the first case.
    SetBkColor(colour.dc(), c.back);
    SetTextColor(colour.dc(), c.text);
    BitBlt(colour.dc(), 0, 0, 3, 1, bits.dc(), 0, 0, c.rop);
    EXPECT_EQ(colour.grid(), c.expected) << "rop " << std::hex << c.rop;
  }
}

TEST(BitBlt, ColourOperationsWorkOnTheBitsOfEachChannel) {
  struct Case {
    uint32_t rop;
    ColorRef expected;
  };
  // The values are chosen so that AND, OR and plain copy differ in each channel. For red, 0x12 AND
  // 0xF0 is 0x10 and 0x12 OR 0xF0 is 0xF2; for blue, 0x56 with 0x3C gives 0x14 and 0x7E.
  const ColorRef dst = Rgb(0x12, 0x34, 0x56);
  const ColorRef src = Rgb(0xF0, 0x0F, 0x3C);
  const Case cases[] = {
      {SRCCOPY, src},
      {SRCAND, Rgb(0x10, 0x04, 0x14)},
      {SRCPAINT, Rgb(0xF2, 0x3F, 0x7E)},
  };
  for (const Case& c : cases) {
    Canvas to(1, 1, 'k');
    Canvas from(1, 1, 'k');
    // The pixels are set directly because the grid letters only name a fixed set of colours.
    // ToQRgb turns a ColorRef into Qt's pixel form, on both the input and the expected side.
    to.image().setPixel(0, 0, ToQRgb(dst));
    from.image().setPixel(0, 0, ToQRgb(src));
    BitBlt(to.dc(), 0, 0, 1, 1, from.dc(), 0, 0, c.rop);
    EXPECT_EQ(to.image().pixel(0, 0), ToQRgb(c.expected)) << "rop " << std::hex << c.rop;
  }
}

TEST(BitBlt, MonochromeToMonochromeCombinesBits) {
  struct Case {
    uint32_t rop;
    Grid expected;
  };
  const Case cases[] = {{SRCCOPY, {"0101"}}, {SRCAND, {"0001"}}, {SRCPAINT, {"0111"}}};
  for (const Case& c : cases) {
    // Together the two rows hold all four pairs of bits: 0 with 0, 0 with 1, 1 with 0 and 1 with
    // 1. The result therefore reads as the truth table of the operation.
    Canvas to(Grid{"0011"});
    Canvas from(Grid{"0101"});
    BitBlt(to.dc(), 0, 0, 4, 1, from.dc(), 0, 0, c.rop);
    EXPECT_EQ(to.grid(), c.expected) << "rop " << std::hex << c.rop;
  }
}

TEST(BitBlt, ColourToMonochromeCombinesWithTheMask) {
  Canvas source(Grid{"KrKr"});
  // With this background "KrKr" counts as the bits 1010. Combined with 0011, AND gives 0010 and OR
  // gives 1011.
  SetBkColor(source.dc(), kKey);
  Canvas andMask(Grid{"0011"});
  BitBlt(andMask.dc(), 0, 0, 4, 1, source.dc(), 0, 0, SRCAND);
  EXPECT_EQ(andMask.grid(), (Grid{"0010"}));
  Canvas orMask(Grid{"0011"});
  BitBlt(orMask.dc(), 0, 0, 4, 1, source.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(orMask.grid(), (Grid{"1011"}));
}

TEST(BitBlt, ClipsToBothBitmaps) {
  struct Case {
    int x, y, w, h, sx, sy;
    Grid expected;
  };
  // Clipping moves the start in both bitmaps together. At (-1, -1) only source pixel (1, 1), the
  // y, lands, at (0, 0). With source x of -1 there is nothing for column 0, so it stays black and
  // r lands in column 1. A zero or negative width copies nothing here, while StretchBlt mirrors
  // for a negative one.
  const Case cases[] = {
      {0, 0, 2, 2, 0, 0, {"rgk", "byk", "kkk"}}, {-1, -1, 2, 2, 0, 0, {"ykk", "kkk", "kkk"}},
      {2, 2, 2, 2, 0, 0, {"kkk", "kkk", "kkr"}}, {0, 0, 2, 2, -1, 0, {"krk", "kbk", "kkk"}},
      {1, 0, 3, 3, 1, 1, {"kyk", "kkk", "kkk"}}, {0, 0, 9, 9, 0, 0, {"rgk", "byk", "kkk"}},
      {0, 0, 2, 2, 2, 0, {"kkk", "kkk", "kkk"}}, {3, 0, 2, 2, 0, 0, {"kkk", "kkk", "kkk"}},
      {0, 0, 0, 2, 0, 0, {"kkk", "kkk", "kkk"}}, {0, 0, -2, 2, 0, 0, {"kkk", "kkk", "kkk"}},
  };
  for (const Case& c : cases) {
    Canvas source(Grid{"rg", "by"});
    Canvas target(3, 3, 'k');
    BitBlt(target.dc(), c.x, c.y, c.w, c.h, source.dc(), c.sx, c.sy, SRCCOPY);
    EXPECT_EQ(target.grid(), c.expected) << "at " << c.x << "," << c.y << " " << c.w << "x" << c.h
                                         << " from " << c.sx << "," << c.sy;
  }
}

TEST(BitBlt, WithinOneBitmapReadsThePixelsAsTheyWereBefore) {
  // Shifting right by one must give "rrgb". A loop from left to right over the live pixels would
  // carry the first r along and give "rrrr".
  Canvas strip(Grid{"rgbk"});
  BitBlt(strip.dc(), 1, 0, 3, 1, strip.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(strip.grid(), (Grid{"rrgb"}));
  // The shift back to the left tests the other direction of overlap. Columns 1 to 3 move to 0 to
  // 2, and column 3 keeps its b, hence "rgbb".
  BitBlt(strip.dc(), 0, 0, 3, 1, strip.dc(), 1, 0, SRCCOPY);
  EXPECT_EQ(strip.grid(), (Grid{"rgbb"}));
}

// ---- StretchBlt -----------------------------------------------------------------------

TEST(StretchBlt, ScalesByNearestPixelAndMirrorsWithANegativeWidth) {
  struct Case {
    Grid source;
    int x, y, w, h;
    Grid expected;
  };
  // Enlarging "rg" from 2 to 4 columns repeats each pixel, and shrinking "rrgg" to 2 columns takes
  // one pixel from each pair. The target is 5 x 2, so the k pixels show what the copy must leave
  // alone.
  const Case cases[] = {
      {{"rg"}, 0, 0, 4, 2, {"rrggk", "rrggk"}},
      {{"rrgg", "rrgg"}, 0, 0, 2, 1, {"rgkkk", "kkkkk"}},
      // x names the right-hand column: columns 2, 1, 0 take source columns 0, 1, 2.
      {{"rgb", "kwy"}, 2, 0, -3, 2, {"bgrkk", "ywkkk"}},
      {{"rgb"}, 3, 0, -3, 1, {"kbgrk", "kkkkk"}},
      {{"rrgg"}, 1, 1, -2, 1, {"kkkkk", "grkkk"}},
      // Mirrored off the left edge: what falls before column 0 is clipped.
      {{"rgb"}, 1, 0, -3, 1, {"grkkk", "kkkkk"}},
      // A negative height mirrors top to bottom in the same way.
      {{"r", "g"}, 4, 1, 1, -2, {"kkkkg", "kkkkr"}},
  };
  for (const Case& c : cases) {
    Canvas source(c.source);
    Canvas target(5, 2, 'k');
    // The whole source is read each time, with positive sizes; mirroring comes only from a
    // negative destination width or height.
    const int sw = static_cast<int>(c.source[0].size());
    const int sh = static_cast<int>(c.source.size());
    StretchBlt(target.dc(), c.x, c.y, c.w, c.h, source.dc(), 0, 0, sw, sh, SRCCOPY);
    EXPECT_EQ(target.grid(), c.expected) << "to " << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

Grid RandomColourGrid(int width, int height, QRandomGenerator& random) {
  Grid grid(height, std::string(width, 'k'));
  for (std::string& row : grid) {
    // The upper bound is exclusive, so the index stays within kSwatches.
    for (char& pixel : row) pixel = kSwatches[random.bounded(int(std::size(kSwatches)))].letter;
  }
  return grid;
}

// The counterpart for monochrome bitmaps: a grid of 0 and 1 makes a Canvas of bits, a grid of
// colour letters one of colours.
Grid RandomBitGrid(int width, int height, QRandomGenerator& random) {
  Grid grid(height, std::string(width, '0'));
  for (std::string& row : grid) {
    for (char& pixel : row) pixel = random.bounded(2) ? '1' : '0';
  }
  return grid;
}

TEST(StretchBlt, MirroringTwiceGivesTheOriginal) {
  // A fixed seed gives the same grid on each run, so a failure can be repeated.
  QRandomGenerator random(7);
  const Grid original = RandomColourGrid(37, 5, random);
  Canvas picture(original);
  Canvas once(37, 5, 'k');
  Canvas twice(37, 5, 'k');
  // The start column is 36, the rightmost of 37, and the copy runs left from there: source column
  // 0 goes to column 36 and column 36 to 0.
  StretchBlt(once.dc(), 36, 0, -37, 5, picture.dc(), 0, 0, 37, 5, SRCCOPY);
  for (int x = 0; x < 37; ++x) {
    // The single mirroring is checked against the original first. Otherwise two copies that did
    // not mirror at all would also give the original back.
    for (int y = 0; y < 5; ++y) ASSERT_EQ(once.grid()[y][x], original[y][36 - x]);
  }
  StretchBlt(twice.dc(), 36, 0, -37, 5, once.dc(), 0, 0, 37, 5, SRCCOPY);
  EXPECT_EQ(twice.grid(), original);
}

// The scanline copies against the pixel-by-pixel ones, over every pair of bitmap kinds,
// every raster operation, drawn and new destinations, and copies that clip, scale, mirror
// and cover the whole destination.
struct CopyGeometry {
  // Chooses the call: StretchBlt when true, BitBlt when false.
  bool stretch;
  // The source size sw and sh counts only for a stretch, because BitBlt takes one size for both
  // sides. The BitBlt rows leave both at 0.
  int x, y, w, h, sx, sy, sw, sh;
};

// Names the copy in a failure message, since thousands of combinations run through the same
// comparison.
std::string Describe(const CopyGeometry& g) {
  std::ostringstream text;
  text << (g.stretch ? "stretch " : "blt ") << g.x << "," << g.y << " " << g.w << "x" << g.h
       << " from " << g.sx << "," << g.sy << " " << g.sw << "x" << g.sh;
  return text.str();
}

// Runs one copy both ways onto two identical destinations and compares them.
void ExpectSameAsPlain(const Grid& source, const std::function<std::unique_ptr<Canvas>()>& target,
                       uint32_t rop, const CopyGeometry& g) {
  Canvas from(source);
  // The target is passed as a function and called twice, so each way of copying starts on a
  // destination of its own with the same content. One shared Canvas would let the first result
  // leak into the second.
  const std::unique_ptr<Canvas> fast = target();
  const std::unique_ptr<Canvas> slow = target();
  // The source background decides which colour pixels become 1 in a monochrome destination.
  SetBkColor(from.dc(), kKey);
  for (HDC dc : {fast->dc(), slow->dc()}) {
    // Both destinations get the same two colours, which differ from each other in each channel, so
    // exchanged background and text colours show up when bits are copied into colour.
    SetBkColor(dc, Rgb(10, 200, 30));
    SetTextColor(dc, Rgb(250, 5, 99));
  }
  if (g.stretch) {
    StretchBlt(fast->dc(), g.x, g.y, g.w, g.h, from.dc(), g.sx, g.sy, g.sw, g.sh, rop);
    plain::StretchBlt(slow->dc(), g.x, g.y, g.w, g.h, from.dc(), g.sx, g.sy, g.sw, g.sh, rop);
  } else {
    BitBlt(fast->dc(), g.x, g.y, g.w, g.h, from.dc(), g.sx, g.sy, rop);
    plain::BitBlt(slow->dc(), g.x, g.y, g.w, g.h, from.dc(), g.sx, g.sy, rop);
  }
  EXPECT_EQ(fast->image(), slow->image())
      << "rop " << std::hex << rop << std::dec << " " << Describe(g);
  // Both copies read the same source bitmap. This catches a copy that writes into pixels the
  // source shares with its destination.
  EXPECT_EQ(ReadGrid(*from.bitmap()), source) << "the source stays as it was";
}

TEST(FastCopies, MatchThePlainPixelByPixelCopies) {
  // The sources are 6 x 4 and the drawn destinations 7 x 5. The third entry, for example, starts
  // at (3, 2) and reads from (1, 1): four columns and three rows remain inside the destination,
  // and the rest is clipped.
  const CopyGeometry geometries[] = {
      {false, 0, 0, 6, 4, 0, 0, 0, 0},    {false, -2, -1, 6, 4, 0, 0, 0, 0},
      {false, 3, 2, 6, 4, 1, 1, 0, 0},    {false, 1, 1, 4, 3, -2, -1, 0, 0},
      {false, 0, 0, 9, 9, 2, 2, 0, 0},    {false, 5, 3, 3, 3, 4, 3, 0, 0},
      {true, 0, 0, 6, 4, 0, 0, 6, 4},     {true, 5, 0, -6, 4, 0, 0, 6, 4},
      {true, 0, 0, 13, 9, 0, 0, 6, 4},    {true, 0, 0, 3, 2, 0, 0, 6, 4},
      {true, 1, 1, 7, 3, 1, 0, 4, 4},     {true, 2, 1, -6, 5, 0, 0, 6, 4},
      {true, -3, -2, 9, 7, -1, -1, 7, 5}, {true, 0, 4, 6, -4, 0, 0, 6, 4},
      {true, 9, 0, -6, 4, 0, 0, 6, 4},    {true, 6, 4, -3, -2, 2, 1, 3, 3},
      {true, 0, 0, 7, 5, 0, 0, 6, 4},     {true, 6, 0, -7, 5, 0, 0, 6, 4},
  };
  QRandomGenerator random(11);
  const auto make = [&random](bool mono, int w, int h) {
    return mono ? RandomBitGrid(w, h, random) : RandomColourGrid(w, h, random);
  };
  for (bool sourceMono : {false, true}) {
    for (bool targetMono : {false, true}) {
      SCOPED_TRACE(std::string(sourceMono ? "mono" : "colour") + " to " +
                   (targetMono ? "mono" : "colour"));
      const Grid source = make(sourceMono, 6, 4);
      // The drawn destination holds a random pattern, so AND and OR depend on what was there and
      // pixels outside the copy can be seen to survive. The new destination covers the case of
      // pixels not yet drawn on.
      const Grid drawn = make(targetMono, 7, 5);
      const auto drawnTarget = [&drawn] { return std::make_unique<Canvas>(drawn); };
      const auto newTarget = [targetMono](int w, int h) {
        // The width and height are captured by value because the returned function runs after
        // newTarget has ended and its parameters are gone.
        return [=] { return std::make_unique<Canvas>(Canvas::New{w, h, targetMono}); };
      };
      for (uint32_t rop : {SRCCOPY, SRCAND, SRCPAINT}) {
        for (const CopyGeometry& g : geometries) {
          ExpectSameAsPlain(source, drawnTarget, rop, g);
          ExpectSameAsPlain(source, newTarget(7, 5), rop, g);
        }
        // A whole copy into a new bitmap of the source's own size.
        ExpectSameAsPlain(source, newTarget(6, 4), rop, {false, 0, 0, 6, 4, 0, 0, 0, 0});
        // This covers the whole destination too, but mirrored: from column 5 leftwards. It must
        // not be treated like the straight whole copy above, which could simply share the pixels.
        ExpectSameAsPlain(source, newTarget(6, 4), rop, {true, 5, 0, -6, 4, 0, 0, 6, 4});
      }
    }
  }
  // Source and destination the same bitmap, overlapping.
  const Grid strip = RandomColourGrid(7, 5, random);
  // Each way gets its own copy of the strip, since here the source itself changes. The copy moves
  // pixels by (1, 1) onto themselves, and the OR makes any pixel read after it was written
  // visible.
  Canvas fast(strip);
  Canvas slow(strip);
  BitBlt(fast.dc(), 1, 1, 5, 3, fast.dc(), 0, 0, SRCPAINT);
  plain::BitBlt(slow.dc(), 1, 1, 5, 3, slow.dc(), 0, 0, SRCPAINT);
  EXPECT_EQ(fast.image(), slow.image());
}

// ---- DrawStateA, icons ----------------------------------------------------------------

TEST(DrawStateA, CopiesABitmapAtItsOwnSizeOrItsTopLeftPart) {
  struct Case {
    int x, y, cx, cy;
    Grid expected;
  };
  // A size of 0 x 0 stands for the bitmap's own size. A size of 1 x 2 takes the left column only,
  // r above b, without scaling. At (3, 2) one pixel is still inside the 4 x 3 target.
  const Case cases[] = {
      {1, 1, 0, 0, {"kkkk", "krgk", "kbyk"}},
      {1, 0, 1, 2, {"krkk", "kbkk", "kkkk"}},
      {3, 2, 0, 0, {"kkkk", "kkkk", "kkkr"}},
  };
  for (const Case& c : cases) {
    Canvas picture(Grid{"rg", "by"});
    Canvas target(4, 3, 'k');
    // The bitmap is passed directly; it is not taken through the context it is selected in.
    EXPECT_TRUE(DrawStateA(target.dc(), nullptr, nullptr, picture.bitmap(), 0, c.x, c.y, c.cx, c.cy,
                           DST_BITMAP));
    EXPECT_EQ(target.grid(), c.expected) << "at " << c.x << "," << c.y;
  }
}

QImage IconImage(int width, int height, QRgb fill) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // The fill is written as the raw pixel value, so it has to be premultiplied already. Opaque
  // colours from qRgb are the same in both forms.
  image.fill(fill);
  return image;
}

TEST(DrawStateA, DrawsAnIconWithItsOwnTransparency) {
  QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
  image.setPixel(0, 0, qRgba(255, 0, 0, 255));
  image.setPixel(1, 0, qRgba(0, 0, 0, 0));
  // setPixel stores the value as given, so the half-transparent blue is premultiplied first. Over
  // white it should leave 255 * (1 - 128/255) = 127 of red and green, while blue adds up to 128 +
  // 127 = 255.
  image.setPixel(2, 0, qPremultiply(qRgba(0, 0, 255, 128)));
  HICON icon = CreateIconFromImage(image);
  Canvas target(4, 1, 'w');
  EXPECT_TRUE(DrawStateA(target.dc(), nullptr, nullptr, icon, 0, 1, 0, 0, 0, DST_ICON));
  const QImage& out = target.image();
  // The icon is drawn at x = 1, so column 0 is untouched white, and column 2 is white because the
  // icon's middle pixel is fully transparent.
  EXPECT_EQ(out.pixel(0, 0), ToQRgb(kWhite));
  EXPECT_EQ(out.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(out.pixel(2, 0), ToQRgb(kWhite));
  EXPECT_NEAR(qRed(out.pixel(3, 0)), 127, 1);
  EXPECT_NEAR(qGreen(out.pixel(3, 0)), 127, 1);
  EXPECT_EQ(qBlue(out.pixel(3, 0)), 255);
  DestroyIcon(icon);
}

TEST(CopyImage, SizesAnIconFromTheClosestImageOfItsFile) {
  const QImage small = IconImage(16, 16, qRgb(255, 0, 0));
  const QImage large = IconImage(48, 48, qRgb(0, 0, 255));
  const int before = GdiLiveObjects();
  // The icon itself is the small red image, and the list holds both images of its file. The colour
  // of a copy then tells which image it was made from.
  HICON icon = CreateIconFromImage(small, {small, large});
  // With LR_COPYFROMRESOURCE the copy starts from the file's images: for 40 pixels the 48 is 8
  // away and the 16 is 24 away, so the result is blue. Without the flag the icon's own red image
  // is scaled.
  HICON fromFile = CopyImage(icon, IMAGE_ICON, 40, 40, LR_COPYFROMRESOURCE | LR_VGACOLOR);
  HICON fromIcon = CopyImage(icon, IMAGE_ICON, 40, 40, 0);
  // A requested size of 0 keeps the icon's own size.
  HICON natural = CopyImage(icon, IMAGE_ICON, 0, 0, 0);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->image.size(), QSize(40, 40));
  EXPECT_EQ(fromFile->image.pixel(20, 20), qRgb(0, 0, 255));
  EXPECT_EQ(fromIcon->image.size(), QSize(40, 40));
  EXPECT_EQ(fromIcon->image.pixel(20, 20), qRgb(255, 0, 0));
  EXPECT_EQ(natural->image.size(), QSize(16, 16));
  EXPECT_EQ(fromFile->image.format(), QImage::Format_ARGB32_Premultiplied);
  // The original and the three copies are four separate objects, and each has to be destroyed by
  // its own call.
  EXPECT_EQ(GdiLiveObjects(), before + 4);
  for (HICON i : {icon, fromFile, fromIcon, natural}) EXPECT_TRUE(DestroyIcon(i));
  EXPECT_EQ(GdiLiveObjects(), before);
}

// ---- DrawTextA ------------------------------------------------------------------------

class DrawTextTest : public ::testing::Test {
 protected:
  // Paper has no red or blue at all, so any ink blended into it changes a channel that the tests
  // can measure.
  static constexpr QRgb kPaper = qRgb(0, 255, 0);
  static constexpr ColorRef kInk = Rgb(64, 64, 64);

  void SetUp() override {
    // Where the Japanese family is not installed, Qt answers requests for it with this font. The
    // cell positions checked below rely on its full-width glyphs.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(16);
    SetDcFont(page_.dc(), font);
    SetTextColor(page_.dc(), kInk);
    // A background colour that appears nowhere else on the page: if DrawTextA painted behind the
    // glyphs, blue would jump to 255.
    SetBkColor(page_.dc(), Rgb(0, 0, 255));
  }

  // The box of every pixel that is no longer paper; empty when there is none.
  QRect InkBox() const {
    // The box starts as a null rectangle, and uniting it with the first ink pixel gives just that
    // pixel. The page is not wiped between draws, so the box covers everything drawn since the
    // test began.
    QRect box;
    for (int y = 0; y < page_.image().height(); ++y) {
      for (int x = 0; x < page_.image().width(); ++x) {
        if (page_.image().pixel(x, y) != kPaper) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }

  // The rectangle is a copy, so a change made to it through the pointer does not reach the caller.
  // A length of -1 means text up to its terminating zero.
  int Draw(const QByteArray& text, int length, GdiRect rect) {
    return DrawTextA(page_.dc(), text.constData(), length, &rect, 0);
  }

  Canvas page_{80, 40, 'g'};
};

// "ＡＢ" in code page 932.
const QByteArray kFullWidthAB("\x82\x60\x82\x61");

TEST_F(DrawTextTest, InkStaysInsideTheRectangle) {
  // GdiRect gives left, top, right and bottom, so this is 16 pixels wide and has room for one
  // glyph. The second would begin at x = 24 and must be cut off.
  EXPECT_GT(Draw(kFullWidthAB, -1, {8, 4, 24, 40}), 0);
  const QRect ink = InkBox();
  ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
  EXPECT_TRUE(QRect(8, 4, 16, 36).contains(ink))
      << "ink at " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  // The first glyph fills most of its cell: ink reaches well into it from the left.
  EXPECT_LE(ink.left(), 10);
  EXPECT_GE(ink.right(), 20);
}

TEST_F(DrawTextTest, LengthCountsBytesAndGlyphsStandInCellsOfSixteen) {
  // Two bytes make one double-byte character here, so only the first glyph may appear. A length
  // counted in characters would draw both.
  Draw(kFullWidthAB, 2, {0, 0, 80, 40});
  const QRect one = InkBox();
  ASSERT_FALSE(one.isEmpty());
  EXPECT_LT(one.right(), 16) << "only the first character is drawn";
  EXPECT_LT(one.bottom(), 18);
  // This draws over the first glyph without clearing. The ink grows past column 15 but must end
  // before column 32, two cells of 16.
  Draw(kFullWidthAB, -1, {0, 0, 80, 40});
  const QRect both = InkBox();
  EXPECT_GE(both.right(), 16);
  EXPECT_LT(both.right(), 32);
}

TEST_F(DrawTextTest, PaintsOnlyTheGlyphsInTheTextColour) {
  Draw(kFullWidthAB, -1, {0, 0, 80, 40});
  int paper = 0;
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 32; ++x) {
      const QRgb pixel = page_.image().pixel(x, y);
      // The area of 32 x 18 holds both cells and two spare rows. Some of its 576 pixels must stay
      // paper and some must be ink, as the two checks after the loop demand.
      if (pixel == kPaper) ++paper;
      // Ink blends the text colour into the paper; the context's blue background never shows.
      EXPECT_LE(qBlue(pixel), 64) << x << "," << y;
      EXPECT_LE(qRed(pixel), 64) << x << "," << y;
    }
  }
  EXPECT_GT(paper, 0);
  EXPECT_LT(paper, 32 * 18);
}

TEST_F(DrawTextTest, AnEmptyRectangleShowsNothing) {
  // One rectangle has equal left and right edges, the other has its right edge (561) left of its
  // left edge (600). Neither may be read as a width to draw in.
  Draw(kFullWidthAB, -1, {561, 0, 561, 81});
  Draw(kFullWidthAB, -1, {600, 0, 561, 81});
  EXPECT_TRUE(InkBox().isEmpty());
}

// ---- Picture files --------------------------------------------------------------------

// An icon file holding each image as a 32-bit bitmap whose alpha gives the transparency.
QByteArray IconFile(const QList<QImage>& images) {
  QList<QByteArray> bodies;
  for (const QImage& source : images) {
    // Straight alpha is what the file stores, so premultiplied sources are converted back before
    // their pixels are written.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // Rows of the one-bit mask are padded to whole 32-bit words: 16 or 32 pixels take 4 bytes, 33
    // would take 8.
    const int maskStride = (w + 31) / 32 * 4;
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // An icon's bitmap header gives twice the height, because the colour rows and the mask rows
    // are counted together.
    out << quint32(40) << qint32(w) << qint32(2 * h) << quint16(1) << quint16(32) << quint32(0)
        << quint32(w * h * 4 + maskStride * h) << qint32(0) << qint32(0) << quint32(0)
        << quint32(0);
    // Bitmap rows are stored from the bottom up. Written little-endian, each ARGB value comes out
    // as the bytes blue, green, red, alpha.
    for (int y = h - 1; y >= 0; --y) {
      for (int x = 0; x < w; ++x) out << quint32(image.pixel(x, y));
    }
    // The mask is all zero and so hides nothing, but it must be present because the header's sizes
    // include it.
    body.append(QByteArray(maskStride * h, '\0'));
    bodies.append(body);
  }
  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(images.size());
  // The image data begins after the 6-byte header and one 16-byte entry per image: with two images
  // the first body is at 38.
  quint32 offset = static_cast<quint32>(6 + 16 * images.size());
  for (int i = 0; i < images.size(); ++i) {
    out << quint8(images[i].width()) << quint8(images[i].height()) << quint8(0) << quint8(0)
        << quint16(1) << quint16(32) << quint32(bodies[i].size()) << offset;
    // Each entry points past the bodies before it, so bodies must be written below in the same
    // order as the entries.
    offset += static_cast<quint32>(bodies[i].size());
  }
  for (const QByteArray& body : bodies)
    out.writeRawData(body.constData(), static_cast<int>(body.size()));
  return file;
}

// A GIF of at most eight colours with every pixel written as a code of its own: a clear
// code before every second pixel keeps all codes four bits wide, so no compressor is
// needed (the image writer has no GIF format).
QByteArray GifFile(const Grid& grid) {
  // Codes 0 to 7 are the colours themselves; the clear code 8 and the end code 9 follow them, and
  // all of these fit in four bits.
  constexpr int kColours = 8, kClear = 8, kEnd = 9, kCodeBits = 4, kMinCodeSize = 3;
  std::string letters;
  for (const std::string& row : grid) {
    for (char c : row) {
      if (letters.find(c) == std::string::npos) letters += c;
    }
  }
  // The table must have eight entries, so it is filled up with the first letter. find answers the
  // first match, so the padding is never chosen. The grid needs at least one pixel and at most
  // eight different letters, since a ninth would be cut off here.
  letters.resize(kColours, letters[0]);
  QByteArray file("GIF89a");
  // Append mode keeps the six signature bytes that are already in the array.
  QDataStream out(&file, QIODevice::Append);
  out.setByteOrder(QDataStream::LittleEndian);
  const int w = static_cast<int>(grid[0].size()), h = static_cast<int>(grid.size());
  // A global table of 2^(2 + 1) colours.
  out << quint16(w) << quint16(h) << quint8(0xA2) << quint8(0) << quint8(0);
  for (char c : letters) {
    const QRgb rgb = ToQRgb(ColourOf(c));
    out << quint8(qRed(rgb)) << quint8(qGreen(rgb)) << quint8(qBlue(rgb));
  }
  // The image descriptor: placed at the top left, covering the whole picture, with no colour table
  // of its own, so the global one applies.
  out << quint8(',') << quint16(0) << quint16(0) << quint16(w) << quint16(h) << quint8(0);
  QByteArray data;
  uint32_t pending = 0;
  int pendingBits = 0;
  // Codes are packed with the low bits first, and each full byte is moved out at once. The codes
  // 8, 0, 1, 8 become the bytes 0x08 and 0x81.
  const auto put = [&](int code) {
    pending |= static_cast<uint32_t>(code) << pendingBits;
    for (pendingBits += kCodeBits; pendingBits >= 8; pendingBits -= 8, pending >>= 8) {
      data.append(static_cast<char>(pending & 0xFF));
    }
  };
  int n = 0;
  for (const std::string& row : grid) {
    for (char c : row) {
      // The count runs on over the row ends, because the codes form one stream for the whole
      // picture.
      if (n++ % 2 == 0) put(kClear);
      put(static_cast<int>(letters.find(c)));
    }
  }
  put(kEnd);
  // An odd number of four-bit codes leaves half a byte, which is written with zeros above it.
  // Without this the end code could be lost.
  if (pendingBits > 0) data.append(static_cast<char>(pending & 0xFF));
  out << quint8(kMinCodeSize);
  // The data is split into blocks of at most 255 bytes, since the length before each is a single
  // byte. A length of 0, written after the loop, ends the list.
  for (qsizetype i = 0; i < data.size(); i += 255) {
    const QByteArray block = data.mid(i, 255);
    out << quint8(block.size());
    out.writeRawData(block.constData(), static_cast<int>(block.size()));
  }
  out << quint8(0) << quint8(';');
  return file;
}

class LoadPictureTest : public ::testing::Test {
 protected:
  // Writes image in format to a file without extension and answers its path.
  QString WriteImage(const QString& name, const QImage& image, const char* format) {
    const QString path = folder_.filePath(name);
    // The format has to be named because the path has no extension from which the writer could
    // tell it.
    QImageWriter writer(path, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return path;
  }
  QString WriteBytes(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when the function returns, which writes out what is still buffered before
    // LoadPicture opens the path.
    file.write(bytes);
    return path;
  }
  // Answers the number of the RuntimeError that loading raised, or 0 when the picture loaded. Any
  // other exception passes through and fails the test.
  static int ErrorOf(const QString& path) {
    try {
      LoadPicture(path);
    } catch (const RuntimeError& error) {
      return error.number();
    }
    return 0;
  }

  QTemporaryDir folder_;
};

TEST_F(LoadPictureTest, BitmapFormatsAreToldByTheirContent) {
  // Six different colours, which stays within the eight that GifFile can write.
  const QImage exact = ColourImage({"rgb", "Kwk"});
  // JPEG changes pixel values, so this image is a single flat colour, where the loss is small.
  // Only its centre is compared, with a tolerance of 8 per channel.
  QImage flat(8, 8, QImage::Format_RGB32);
  flat.fill(qRgb(200, 40, 90));
  struct Case {
    const char* format;
    QString path;
    QImage image;
    bool lossless;
  };
  const Case cases[] = {
      {"bmp", WriteImage("bitmap", exact, "bmp"), exact, true},
      {"gif", WriteBytes("gif", GifFile({"rgb", "Kwk"})), exact, true},
      {"jpeg", WriteImage("photo", flat, "jpeg"), flat, false},
  };
  for (const Case& c : cases) {
    // The count is taken before the inner block, and the Picture ends with that block, so the
    // check after it sees whether the bitmap was released.
    const int before = GdiLiveObjects();
    {
      const Picture picture = LoadPicture(c.path);
      ASSERT_EQ(picture.Type(), PictureKind::Bitmap) << c.format;
      // Whatever format the file had, the bitmap's pixels end up as RGB32, the form the colour
      // copies are tested with.
      ASSERT_EQ(picture.Bitmap()->image.format(), QImage::Format_RGB32);
      EXPECT_EQ(picture.Handle(), picture.Bitmap());
      EXPECT_EQ(QSize(picture.Width(), picture.Height()), c.image.size()) << c.format;
      if (c.lossless) {
        EXPECT_EQ(ReadGrid(*picture.Bitmap()), (Grid{"rgb", "Kwk"})) << c.format;
      } else {
        const QRgb centre = picture.Bitmap()->image.pixel(4, 4);
        EXPECT_NEAR(qRed(centre), 200, 8);
        EXPECT_NEAR(qGreen(centre), 40, 8);
        EXPECT_NEAR(qBlue(centre), 90, 8);
      }
    }
    EXPECT_EQ(GdiLiveObjects(), before) << "the picture's bitmap goes with the picture";
  }
}

TEST_F(LoadPictureTest, AnIconKeepsEveryImageOfItsFile) {
  QImage small = IconImage(16, 16, qRgb(255, 0, 0));
  // One fully transparent pixel shows whether the file's alpha survives loading.
  small.setPixel(0, 0, qRgba(0, 0, 0, 0));
  const QImage standard = IconImage(32, 32, qRgb(0, 0, 255));
  // The 16-pixel image comes first in the file, so an icon that simply took the first image would
  // fail the size check for 32 x 32.
  const Picture picture = LoadPicture(WriteBytes("icon", IconFile({small, standard})));
  ASSERT_EQ(picture.Type(), PictureKind::Icon);
  const GdiIcon& icon = *picture.Icon();
  EXPECT_EQ(picture.Handle(), picture.Icon());
  EXPECT_EQ(icon.image.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(icon.image.size(), QSize(32, 32)) << "the standard size is the icon's own";
  ASSERT_EQ(icon.sourceImages.size(), 2);
  EXPECT_EQ(icon.sourceImages[0].size(), QSize(16, 16));
  EXPECT_EQ(icon.sourceImages[1].size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(icon.sourceImages[0].pixel(0, 0)), 0);
  EXPECT_EQ(icon.sourceImages[0].pixel(1, 1), qRgb(255, 0, 0));
}

TEST_F(LoadPictureTest, AnythingElseIsNoPictureAndAMissingFileIsNotFound) {
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  // A PNG is an image that Qt can read, yet it is refused on its own. Inside an icon it is
  // accepted, as the shared-image icons below show.
  EXPECT_EQ(ErrorOf(WriteImage("portable", image, "png")), RuntimeError::kInvalidPicture);
  EXPECT_EQ(ErrorOf(WriteBytes("garbage", "this is not a picture at all\n")),
            RuntimeError::kInvalidPicture);
  EXPECT_EQ(ErrorOf(WriteBytes("empty", "")), RuntimeError::kInvalidPicture);
  // A file that does not exist gives a different error from one whose content is no picture, even
  // an empty one.
  EXPECT_EQ(ErrorOf(folder_.filePath("missing")), RuntimeError::kFileNotFound);
}

// An icon whose directory lists count entries that all point at one PNG image; entry i
// declares the size sizeOf(i).
QByteArray SharedImageIcon(int count, const QByteArray& png,
                           const std::function<int(int)>& sizeOf) {
  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(count);
  // The same offset goes into each entry, so the file grows by only 16 bytes per listed image,
  // however large the image is when decoded.
  const quint32 offset = 6 + 16 * count;
  for (int i = 0; i < count; ++i) {
    // A side is stored in one byte, in which 0 stands for 256.
    const auto side = static_cast<quint8>(sizeOf(i));
    out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
        << quint32(png.size()) << offset;
  }
  out.writeRawData(png.constData(), static_cast<int>(png.size()));
  return file;
}

QByteArray Png(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  // A single flat colour compresses to very little, which keeps the file small next to its 65536
  // decoded pixels.
  image.fill(qRgb(10, 200, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  return bytes;
}

// A bitmap file header that declares width x height pixels of 24 bits and holds none.
QByteArray BitmapDeclaring(qint32 width, qint32 height) {
  QByteArray file("BM");
  QDataStream out(&file, QIODevice::Append);
  out.setByteOrder(QDataStream::LittleEndian);
  // The data offset of 54 is the 14-byte file header plus the 40-byte info header, so the pixels
  // would begin exactly where the file ends.
  out << quint32(54) << quint32(0) << quint32(54) << quint32(40) << width << height << quint16(1)
      << quint16(24) << quint32(0) << quint32(0) << qint32(0) << qint32(0) << quint32(0)
      << quint32(0);
  return file;
}

// Small files that would cost gigabytes to decode are no picture, and cost nothing.
TEST_F(LoadPictureTest, PicturesBeyondTheirBoundsAreNoPicture) {
  const QByteArray png = Png(256);
  // As many 16-byte entries as fit in 128 KB beside the 6-byte header and the image. With an image
  // of 1000 bytes that would be (131072 - 1006) / 16, rounded down to 8129.
  const int trapEntries = static_cast<int>((128 * 1024 - png.size() - 6) / 16);
  // The second icon declares 64 different sizes, 1 to 64, so decoding only one image per size
  // would not limit its cost. At 4 bytes a pixel, the bitmaps would take 3.6 GB and 100 MB.
  const std::pair<const char*, QByteArray> cases[] = {
      {"a 128 KB icon of one 256 x 256 image",
       SharedImageIcon(trapEntries, png, [](int) { return 0; })},
      {"an icon of 64 sizes, each the 256 x 256 image",
       SharedImageIcon(64, png, [](int i) { return i + 1; })},
      {"a bitmap of 30000 x 30000", BitmapDeclaring(30000, 30000)},
      {"a bitmap of 5000 x 5000", BitmapDeclaring(5000, 5000)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(ErrorOf(WriteBytes("trap", bytes)), RuntimeError::kInvalidPicture);
    // The time limit, in milliseconds, tells a refusal made from the headers apart from one made
    // after decoding.
    EXPECT_LT(elapsed.elapsed(), 2000);
  }
}

// Only one image of each size is decoded: a directory that lists the same image many
// times costs one decode.
TEST_F(LoadPictureTest, AnIconDecodesEachSizeOnce) {
  // All 64 entries declare 256 x 256, so this icon loads, unlike the one above that lists
  // thousands of them.
  const Picture picture =
      LoadPicture(WriteBytes("icon", SharedImageIcon(64, Png(256), [](int) { return 0; })));
  ASSERT_EQ(picture.Type(), PictureKind::Icon);
  EXPECT_EQ(picture.Icon()->sourceImages.size(), 1);
  EXPECT_EQ(picture.Width(), 256);
}

TEST_F(LoadPictureTest, SpecialFilesAreNotFound) {
  FixtureDir dir;
  // The size passed is one byte more than kMostPictureBytesOnDisk, so a file of that size lies
  // just beyond the limit. The directory object must live until the loop ends, since the paths lie
  // in it.
  for (const SpecialFile& special : MakeSpecialFiles(dir, kMostPictureBytesOnDisk + 1)) {
    SCOPED_TRACE(special.what);
    EXPECT_EQ(ErrorOf(special.path), RuntimeError::kFileNotFound);
  }
}

// ---- Surfaces -------------------------------------------------------------------------

TEST(Surface, ClearsToItsBackColourAndShowsAtOnce) {
  const int before = GdiLiveObjects();
  {
    Surface surface(3, 2, ColourOf('b'));
    int repaints = 0;
    // The callback stands in for a view and counts how often the surface asks to be shown.
    surface.SetRepaint([&repaints] { ++repaints; });
    EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"bbb", "bbb"}));
    Canvas red(1, 1, 'r');
    BitBlt(surface.hDC(), 1, 1, 1, 1, red.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"bbb", "brb"}));
    surface.SetBackColor(ColourOf('y'));
    surface.Cls();
    // One repaint after a BitBlt, a new back colour and a clear: only Cls asked for it. Drawing on
    // the context does not show by itself, which is why Refresh exists.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"yyy", "yyy"}));
    surface.Refresh();
    EXPECT_EQ(repaints, 2);
  }
  EXPECT_EQ(GdiLiveObjects(), before);
}

TEST(Surface, APictureStandsAtTheTopLeftOverTheBackColour) {
  Surface surface(4, 3, ColourOf('b'));
  // Yellow covers the whole surface first, so any part that SetPicture fails to clear would show.
  // The temporary Canvas lives until the end of this statement, long enough for the copy.
  BitBlt(surface.hDC(), 0, 0, 4, 3, Canvas(4, 3, 'y').dc(), 0, 0, SRCCOPY);
  surface.SetPicture(Picture::FromBitmap(CreateBitmapFromImage(ColourImage({"rg", "kw"}))));
  EXPECT_EQ(surface.GetPicture().Type(), PictureKind::Bitmap);
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"rgbb", "kwbb", "bbbb"}));

  QImage icon = IconImage(2, 1, qRgb(255, 0, 0));
  // The transparent second pixel must show the blue back colour and not the g of the earlier
  // picture, so the surface has to be cleared before the icon is drawn.
  icon.setPixel(1, 0, qRgba(0, 0, 0, 0));
  surface.SetPicture(Picture::FromIcon(CreateIconFromImage(icon)));
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"rbbb", "bbbb", "bbbb"}));

  // An empty Picture removes the old one and leaves only the back colour.
  surface.SetPicture(Picture());
  EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"bbbb", "bbbb", "bbbb"}));
}

// The stage is four rows shorter than the pictures copied onto it whole: it shows their
// top rows without a copy of its own, and either side drawn into afterwards leaves the
// other as it was.
TEST(BitBlt, AWholeCopyFromTheTopOfAPictureOfItsWidthSharesItsPixels) {
  Canvas picture(Grid{"rgb", "kwy", "ggg"});
  Canvas stage(3, 2, 'k');
  BitBlt(stage.dc(), 0, 0, 3, 2, picture.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(stage.grid(), (Grid{"rgb", "kwy"}));
  // Equal addresses prove that the pixels are shared. constBits is used because bits would make
  // the image take a copy of its own.
  EXPECT_EQ(stage.image().constBits(), picture.image().constBits());

  // Drawing on the picture must part the two: the picture gets its y, and the stage keeps the r it
  // was given.
  BitBlt(picture.dc(), 0, 0, 1, 1, Canvas(1, 1, 'y').dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(stage.grid(), (Grid{"rgb", "kwy"}));
  EXPECT_EQ(picture.grid(), (Grid{"ygb", "kwy", "ggg"}));
  BitBlt(picture.dc(), 0, 0, 3, 3, Canvas(3, 3, 'r').dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(stage.grid(), (Grid{"rgb", "kwy"}));

  // Now the stage is the side drawn on, and the picture must stay red all over.
  BitBlt(stage.dc(), 0, 0, 3, 2, picture.dc(), 0, 0, SRCCOPY);
  BitBlt(stage.dc(), 2, 1, 1, 1, Canvas(1, 1, 'w').dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(stage.grid(), (Grid{"rrr", "rrw"}));
  EXPECT_EQ(picture.grid(), (Grid{"rrr", "rrr", "rrr"}));
}

// A bitmap drawn on in place is composed again and again (the stage's work): a whole copy
// into it lands in the pixels it has, and a whole copy from it gives the other bitmap
// pixels of its own, so that neither has to take a fresh buffer at its next drawing.
// Whichever is drawn into afterwards, the other keeps what it was given.
TEST(BitBlt, AWholeCopyFromOrIntoABitmapDrawnOnCopiesThePixels) {
  Canvas work(3, 3, 'k');
  // One small drawing in place is enough to make this a bitmap with pixels of its own, which
  // changes how the whole copies below are carried out.
  BitBlt(work.dc(), 0, 0, 1, 1, Canvas(1, 1, 'w').dc(), 0, 0, SRCCOPY);
  // The address is kept only for comparison and never read through, since the buffer behind it
  // could be replaced.
  const uchar* workPixels = work.image().constBits();
  Canvas picture(Grid{"rgb", "kwy", "ggg"});
  BitBlt(work.dc(), 0, 0, 3, 3, picture.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(work.grid(), (Grid{"rgb", "kwy", "ggg"}));
  EXPECT_EQ(work.image().constBits(), workPixels);
  // Each side is drawn on in a different corner, so a shared buffer would show both changes in
  // both grids.
  BitBlt(picture.dc(), 0, 0, 1, 1, Canvas(1, 1, 'y').dc(), 0, 0, SRCCOPY);
  BitBlt(work.dc(), 2, 2, 1, 1, Canvas(1, 1, 'b').dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(work.grid(), (Grid{"rgb", "kwy", "ggb"}));
  EXPECT_EQ(picture.grid(), (Grid{"ygb", "kwy", "ggg"}));

  Canvas stage(3, 2, 'k');
  // In the first round the stage gets the picture's top rows and must keep them while the work
  // bitmap turns red. In the second it starts from that red and must keep it while the work bitmap
  // turns white.
  for (const char drawn : {'r', 'w'}) {
    SCOPED_TRACE(drawn);
    BitBlt(stage.dc(), 0, 0, 3, 2, work.dc(), 0, 0, SRCCOPY);
    const uchar* stagePixels = stage.image().constBits();
    // Different addresses: the copy gave the stage pixels of its own and did not lend it the work
    // bitmap's buffer.
    EXPECT_NE(stagePixels, work.image().constBits());
    BitBlt(work.dc(), 0, 0, 3, 3, Canvas(3, 3, drawn).dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(stage.grid(), drawn == 'r' ? (Grid{"rgb", "kwy"}) : (Grid{"rrr", "rrr"}));
    // Given pixels of its own, the stage keeps them for the next copy.
    BitBlt(stage.dc(), 0, 0, 3, 2, work.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(stage.image().constBits(), stagePixels);
    EXPECT_EQ(stage.grid(), (Grid{std::string(3, drawn), std::string(3, drawn)}));
  }
}

// The hidden surfaces of the game window are mostly of one colour; they hold no pixels
// until something draws on them or reads them, and look and copy as if filled.
TEST(Surface, OfOneColourHoldsNoPixelsYetLooksAndCopiesAsIfFilled) {
  for (const char colour : {'b', 'w', 'r'}) {
    SCOPED_TRACE(colour);
    Surface surface(5, 3, ColourOf(colour));
    // PlainColour holds a value only while the surface has no pixels. It is read before hDC is
    // called, because taking the context and reading it ends that state.
    EXPECT_EQ(surface.PlainColour(), ToQRgb(ColourOf(colour)));
    // grab renders the view into an image without putting a window on the screen. The view is a
    // temporary and is gone after this line, while the image stays.
    const QImage shown = SurfaceView(surface, SurfaceView::Border::None).grab().toImage();
    EXPECT_EQ(shown.size(), QSize(5, 3));
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        // The alpha byte is set to full on the grabbed side, so only the colours decide.
        EXPECT_EQ(shown.pixel(x, y) | 0xFF000000, ToQRgb(ColourOf(colour))) << x << "," << y;
      }
    }
    EXPECT_TRUE(surface.PlainColour()) << "showing it gave it pixels";

    // A new background colour is not drawn until the next clear.
    surface.SetBackColor(ColourOf('y'));
    EXPECT_EQ(surface.PlainColour(), ToQRgb(ColourOf(colour)));
    Canvas copy(6, 3, 'g');
    // The copy starts at column 1, so column 0 keeps its g and shows that only the surface's own
    // width was written.
    BitBlt(copy.dc(), 1, 0, 5, 3, surface.hDC(), 0, 0, SRCCOPY);
    const std::string row = "g" + std::string(5, colour);
    EXPECT_EQ(copy.grid(), (Grid{row, row, row}));
    EXPECT_FALSE(surface.PlainColour());
    // The clear drops the pixels again and takes up the background colour set above, which until
    // now was only remembered.
    surface.Cls();
    EXPECT_EQ(surface.PlainColour(), ToQRgb(ColourOf('y')));
    EXPECT_EQ(ReadGrid(*CurrentBitmap(surface.hDC())), (Grid{"yyyyy", "yyyyy", "yyyyy"}));
  }
}

// A clear keeps a surface's own pixels for its next draw, but never pixels it only reads
// from another surface (the stage shows the top rows of a taller picture in place): kept,
// they would hold the other's old pixels alive after it has drawn anew.
TEST(Surface, AClearLetsGoOfPixelsItSharesWithAnother) {
  // The tall surface has the stage's width and one row more, the layout in which a whole copy from
  // the top can share pixels.
  Surface tall(4, 3, ColourOf('r'));
  Surface stage(4, 2, ColourOf('b'));
  // A picture copied onto it whole, as the stage's pictures are: pixels drawn on in place
  // would be copied onto the stage, not shared.
  BitBlt(tall.hDC(), 0, 0, 4, 3, Canvas(Grid{"rrrr", "rgrr", "rrrr"}).dc(), 0, 0, SRCCOPY);
  BitBlt(stage.hDC(), 0, 0, 4, 2, tall.hDC(), 0, 0, SRCCOPY);
  EXPECT_EQ(ReadGrid(*CurrentBitmap(stage.hDC())), (Grid{"rrrr", "rgrr"}));
  // isDetached is true when an image is the only holder of its pixels, so false here means that
  // the stage holds them as well.
  EXPECT_FALSE(tall.Image().isDetached()) << "the stage is meant to read the tall pixels in place";
  stage.Cls();
  EXPECT_TRUE(tall.Image().isDetached()) << "the cleared stage still holds the tall pixels";
  EXPECT_EQ(ReadGrid(*CurrentBitmap(stage.hDC())), (Grid{"bbbb", "bbbb"}));
  EXPECT_EQ(ReadGrid(*CurrentBitmap(tall.hDC())), (Grid{"rrrr", "rgrr", "rrrr"}));
}

TEST(SurfaceView, ShowsTheImageInsideASunkenEdge) {
  Surface surface(6, 4, ColourOf('r'));
  SurfaceView view(surface, SurfaceView::Border::Sunken);
  // The sunken edge adds two pixels on each side: 6 + 4 by 4 + 4.
  EXPECT_EQ(view.size(), QSize(10, 8));
  const QImage shown = view.grab().toImage();
  struct Pixel {
    int x, y;
    QRgb colour;
  };
  // The outer ring is grey at the top and left and white at the right and bottom; the inner ring
  // does the same in darker grey and light grey. The corners at the top right and bottom left
  // belong to the lighter lines. The image fills (2, 2) to (7, 5).
  const Pixel pixels[] = {
      {0, 0, qRgb(160, 160, 160)}, {8, 0, qRgb(160, 160, 160)}, {0, 6, qRgb(160, 160, 160)},
      {9, 0, qRgb(255, 255, 255)}, {0, 7, qRgb(255, 255, 255)}, {9, 7, qRgb(255, 255, 255)},
      {1, 1, qRgb(105, 105, 105)}, {7, 1, qRgb(105, 105, 105)}, {1, 5, qRgb(105, 105, 105)},
      {8, 1, qRgb(227, 227, 227)}, {1, 6, qRgb(227, 227, 227)}, {8, 6, qRgb(227, 227, 227)},
      {2, 2, qRgb(255, 0, 0)},     {7, 5, qRgb(255, 0, 0)},
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(shown.pixel(p.x, p.y) | 0xFF000000, p.colour) << p.x << "," << p.y;
  }
  SurfaceView bare(surface, SurfaceView::Border::None);
  EXPECT_EQ(bare.size(), QSize(6, 4));
  EXPECT_EQ(bare.grab().toImage().pixel(0, 0) | 0xFF000000, qRgb(255, 0, 0));
}

// Counts the paint events sent to a widget. The filter answers false, so the widget still receives
// the event and paints.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Collects where a widget was painted, in its own coordinates, united over all paint events until
// a test resets the region.
class PaintedAreas : public QObject {
 public:
  QRegion painted;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted |= static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

TEST(SurfaceView, RefreshAndClsRepaintAtOnce) {
  Surface surface(6, 4, ColourOf('r'));
  SurfaceView view(surface, SurfaceView::Border::Sunken);
  view.show();
  // The first painting after show is finished here, before the counter is installed, so that it is
  // not counted.
  QCoreApplication::processEvents();
  PaintCounter counter;
  view.installEventFilter(&counter);
  surface.Refresh();
  // No events are processed between the call and this check, so the paint must have happened
  // inside Refresh.
  EXPECT_EQ(counter.paints, 1);
  surface.Cls();
  EXPECT_EQ(counter.paints, 2);
}

// Cleared to be shown with the next events, the view is repainted then, once, whole.
TEST(SurfaceView, AClearShownWithEventsRepaintsWhenTheyRun) {
  Surface surface(6, 4, ColourOf('r'));
  SurfaceView view(surface, SurfaceView::Border::None);
  view.show();
  QCoreApplication::processEvents();
  surface.hDC();  // drawn on: the clear has pixels to let go
  surface.SetBackColor(ColourOf('g'));
  PaintCounter counter;
  view.installEventFilter(&counter);
  surface.ClsShownWithEvents();
  // Unlike Cls, this clear must leave the painting to the event loop.
  EXPECT_EQ(counter.paints, 0);
  // Posted events are sent first, then the rest is processed, so a repaint waiting in either form
  // has run before the count is read.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
  EXPECT_EQ(view.grab().toImage().pixel(5, 3) | 0xFF000000, qRgb(0, 255, 0));
}

// What the view shows of the cleared colour already is left as it is: a clear shown with
// the next events repaints what was shown otherwise since the view last showed all of the
// surface in that colour, and nothing when nothing was; the view ends in that colour.
TEST(SurfaceView, AClearShownWithEventsRepaintsOnlyWhatItChanges) {
  Surface surface(40, 20, ColourOf('w'));
  SurfaceView view(surface, SurfaceView::Border::None);
  view.show();
  QCoreApplication::processEvents();
  const Canvas spot(4, 3, 'r');
  const QRect drawn(8, 5, 4, 3);
  BitBlt(surface.hDC(), drawn.x(), drawn.y(), drawn.width(), drawn.height(), spot.dc(), 0, 0,
         SRCCOPY);
  // Only this spot is brought to the screen, so it is the only place where the view differs from
  // plain white.
  surface.Refresh(drawn);
  // Drawn but never shown: the view shows the cleared colour there still.
  BitBlt(surface.hDC(), 30, 10, 4, 3, spot.dc(), 0, 0, SRCCOPY);
  PaintedAreas areas;
  // The filter is installed after the refresh, so the region holds only what the clear repaints.
  view.installEventFilter(&areas);
  surface.ClsShownWithEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(areas.painted, QRegion(drawn));
  QImage white(40, 20, QImage::Format_RGB32);
  white.fill(ToQRgb(ColourOf('w')));
  // Comparing images also compares their formats, so the grabbed one is converted to that of the
  // expected image.
  EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), white);
  areas.painted = QRegion();
  // The view shows plain white now, so a second clear in the same colour has nothing to repaint.
  surface.ClsShownWithEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(areas.painted.isEmpty());
}

// A part of the image refreshed alone repaints the part of the view that shows it, at any
// scale the view is shown at.
TEST(SurfaceView, ARefreshedPartRepaintsWhereItIsShown) {
  const QRect part(16, 2, 8, 6);
  for (const qreal scale : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE(scale);
    Surface surface(40, 20, ColourOf('r'));
    SurfaceView view(surface, SurfaceView::Border::Sunken);
    view.SetScale(scale);
    view.show();
    QCoreApplication::processEvents();
    PaintedAreas areas;
    view.installEventFilter(&areas);
    surface.Refresh(part);
    // The part is moved by the two pixels of the edge and then scaled, edge included. At 1.5 its
    // corner (18, 4) goes to (27, 6) and its size becomes 12 x 9.
    const QRect shown =
        QRectF(QRectF(part.translated(2, 2)).topLeft() * scale, QSizeF(part.size()) * scale)
            .toAlignedRect();
    // At other scales the view may repaint somewhat more than the part, but never less.
    EXPECT_TRUE(areas.painted.contains(shown));
    if (scale == 1) {
      EXPECT_EQ(areas.painted, QRegion(shown)) << "only the part, as it is";
    }
  }
}

// Text typed a cell at a time, each cell refreshed alone, into pixels that follow the
// display's resolution: each cell repaints its own share of the view, at any scale, and
// none of its neighbours'.
TEST(SurfaceView, CellsRefreshedOneByOneRepaintOnlyTheirOwnPixels) {
  constexpr int kCell = 16;
  constexpr int kCells = 4;
  for (const qreal scale : {2.0, 3.0, 1.5}) {
    SCOPED_TRACE(scale);
    Surface surface(kCells * kCell, kCell, ColourOf('w'));
    SurfaceView view(surface, SurfaceView::Border::None);
    // This makes the surface's pixel ratio follow the view's scale, which the assertion below
    // confirms before the cell positions are relied on.
    view.SetTextAtDisplayResolution();
    view.SetScale(scale);
    view.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(surface.PixelRatio(), scale);
    PaintedAreas areas;
    view.installEventFilter(&areas);
    for (int x = 0; x < kCells * kCell; x += kCell) {
      // The region is emptied for each cell, so paint that spills over into a neighbour shows up
      // in that cell's comparison.
      areas.painted = QRegion();
      surface.Refresh(QRect(x, 0, kCell, kCell));
      // At each of these scales the cell edges fall on whole pixels. At 1.5 a cell is 24 wide and
      // the second begins at 24, so no two cells share a pixel.
      const QRect own = QRectF(x * scale, 0, kCell * scale, kCell * scale).toAlignedRect();
      EXPECT_EQ(areas.painted, QRegion(own)) << "the cell at " << x;
    }
  }
}

// A window's surfaces are members and its views children, destroyed after them.
TEST(SurfaceView, AViewAndItsSurfaceGoInEitherOrder) {
  auto surface = std::make_unique<Surface>(6, 4, ColourOf('r'));
  auto view = std::make_unique<SurfaceView>(*surface, SurfaceView::Border::None);
  // The surface goes first here, and the view must not reach for it while being destroyed.
  surface.reset();
  view.reset();

  Surface kept(6, 4, ColourOf('r'));
  auto gone = std::make_unique<SurfaceView>(kept, SurfaceView::Border::None);
  gone->show();
  gone.reset();
  // The reverse order: the view has gone, so neither Refresh nor Cls may call back into it, and
  // the surface must go on working without one.
  kept.Refresh();
  kept.Cls();
  EXPECT_EQ(ReadGrid(*CurrentBitmap(kept.hDC()))[0], "rrrrrr");
}

TEST(SurfaceView, ALeftButtonReleaseInsideIsAClick) {
  Surface surface(6, 4, ColourOf('r'));
  SurfaceView view(surface, SurfaceView::Border::None);
  int clicks = 0;
  QObject::connect(&view, &SurfaceView::Clicked, [&clicks] { ++clicks; });
  const auto release = [&view](Qt::MouseButton button, QPointF at) {
    // The list of held buttons is empty because the event describes the moment after the release;
    // the button that changed is passed separately.
    QMouseEvent event(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), button, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
  };
  release(Qt::LeftButton, {2, 2});
  EXPECT_EQ(clicks, 1);
  release(Qt::RightButton, {2, 2});
  // The view is 6 pixels wide, so x = 20 is outside it. A release there is no click, even with the
  // left button.
  release(Qt::LeftButton, {20, 2});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
