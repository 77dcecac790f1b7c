/*
 * Converts between letter grids and GDI bitmaps in both directions. A Canvas built from a grid
 * goes through BitmapOf, which picks a monochrome or a colour bitmap by the letters, and then
 * selects it into a context of its own; ReadGrid turns the pixels back into letters for
 * comparison.
 */
#include "PixelGrid.h"

#include <gtest/gtest.h>
#include <cstdint>

namespace {

char LetterOf(QRgb pixel) {
  for (const Swatch& s : kSwatches) {
    if (ToQRgb(s.colour) == (pixel | 0xFF000000)) return s.letter;
  }
  return '?';
}

bool IsMonochromeGrid(const Grid& grid) {
  for (const std::string& row : grid) {
    if (row.find_first_not_of("01") != std::string::npos) return false;
  }
  return true;
}

// A monochrome grid as CreateBitmap takes its bits: rows padded to 16 bits, leftmost
// pixel in the highest bit.
std::vector<uint8_t> MonochromeBits(const Grid& grid) {
  // The stride is in bytes and always even: a row of 17 pixels gives 32 / 16 * 2 = 4. Pixel 9 then
  // falls into byte 1 with mask 0x80 >> 1 = 0x40.
  const size_t stride = (grid[0].size() + 15) / 16 * 2;
  std::vector<uint8_t> bits(stride * grid.size(), 0);
  for (size_t y = 0; y < grid.size(); ++y) {
    for (size_t x = 0; x < grid[y].size(); ++x) {
      if (grid[y][x] == '1') bits[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return bits;
}

HBITMAP BitmapOf(const Grid& grid) {
  if (!IsMonochromeGrid(grid)) return CreateBitmapFromImage(ColourImage(grid));
  const int width = static_cast<int>(grid[0].size());
  const int height = static_cast<int>(grid.size());
  return CreateBitmap(width, height, 1, 1, MonochromeBits(grid).data());
}

HBITMAP NewBitmap(Canvas::New fresh) {
  return fresh.monochrome ? CreateBitmap(fresh.width, fresh.height, 1, 1, nullptr)
                          : CreateCompatibleBitmap(nullptr, fresh.width, fresh.height);
}

}  // namespace

ColorRef ColourOf(char letter) {
  for (const Swatch& s : kSwatches) {
    if (s.letter == letter) return s.colour;
  }
  // The failure does not stop the test, so a colour must still be returned.
  ADD_FAILURE() << "no colour for '" << letter << "'";
  return kBlack;
}

// The first row sets the width, so the grid must not be empty and no row may be shorter than the
// first.
QImage ColourImage(const Grid& grid) {
  QImage image(static_cast<int>(grid[0].size()), static_cast<int>(grid.size()),
               QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, ToQRgb(ColourOf(grid[y][x])));
  }
  return image;
}

Grid ReadGrid(const GdiBitmap& bitmap) {
  Grid grid;
  for (int y = 0; y < bitmap.image.height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.image.width(); ++x) {
      const QRgb pixel = bitmap.image.pixel(x, y);
      row += bitmap.monochrome ? (pixel == 0xFFFFFFFF ? '1' : '0') : LetterOf(pixel);
    }
    grid.push_back(row);
  }
  return grid;
}

Canvas::Canvas(const Grid& grid) : Canvas(BitmapOf(grid)) {}

Canvas::Canvas(int width, int height, char fill) : Canvas(Grid(height, std::string(width, fill))) {}

Canvas::Canvas(const QImage& image) : Canvas(CreateBitmapFromImage(image)) {}

Canvas::Canvas(New fresh) : Canvas(NewBitmap(fresh)) {}

Canvas::Canvas(HBITMAP bitmap)
    : dc_(CreateCompatibleDC(nullptr)), bitmap_(bitmap), replaced_(SelectObject(dc_, bitmap_)) {}

Canvas::~Canvas() {
  // The context gets its first bitmap back, so that bitmap_ is no longer selected when it is
  // deleted.
  SelectObject(dc_, replaced_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}
