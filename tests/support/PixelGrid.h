#pragma once

// Tiny bitmaps written as grids of letters, one per pixel, so that a test states and checks
// every pixel of a result. Colour grids use the letters of kSwatches; monochrome grids use
// '1' (white) and '0' (black).

#include <QImage>
#include <string>
#include <vector>

#include "Gdi.h"

using Grid = std::vector<std::string>;

struct Swatch {
  char letter;
  ColorRef colour;
};
// 'K' is the key colour; 'p' and 'q' sit one step from it in blue and in red, so that a
// test can tell the exact key from its nearest neighbours.
inline constexpr Swatch kSwatches[] = {
    {'k', kBlack},           {'w', kWhite},           {'r', Rgb(255, 0, 0)},
    {'g', Rgb(0, 255, 0)},   {'b', Rgb(0, 0, 255)},   {'y', Rgb(255, 255, 0)},
    {'K', Rgb(255, 0, 128)}, {'p', Rgb(255, 0, 127)}, {'q', Rgb(254, 0, 128)},
};
inline constexpr ColorRef kKey = Rgb(255, 0, 128);

// The colour of a swatch letter; a letter with no swatch fails the test.
ColorRef ColourOf(char letter);

// A colour grid as a 32-bit image.
QImage ColourImage(const Grid& grid);

// A bitmap's pixels as a grid: '1' and '0' for a monochrome one, swatch letters for a
// colour one ('?' for a colour that has no swatch).
Grid ReadGrid(const GdiBitmap& bitmap);

// A context with a bitmap of its own selected into it, both released with the canvas.
class Canvas {
 public:
  // A grid of only '1' and '0' makes a monochrome bitmap, any other a colour one.
  explicit Canvas(const Grid& grid);
  Canvas(int width, int height, char fill);
  explicit Canvas(const QImage& image);
  // A context with a new bitmap, as CreateCompatibleBitmap or CreateBitmap make it.
  struct New {
    int width, height;
    bool monochrome;
  };
  explicit Canvas(New fresh);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  QImage& image() { return bitmap_->image; }
  const QImage& image() const { return bitmap_->image; }
  Grid grid() const { return ReadGrid(*bitmap_); }

 private:
  explicit Canvas(HBITMAP bitmap);

  HDC dc_;
  HBITMAP bitmap_;
  HBITMAP replaced_;
};
