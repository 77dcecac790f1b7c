// Kept text cells: the pixels a text changed come back exactly where a cell is put, and
// the cells of one colour on one ground share one table of colours.
#include <gtest/gtest.h>

#include <QImage>

#include "RasterTextCells.h"

namespace {

constexpr QRgb kPaper = qRgb(255, 255, 255);
constexpr QRgb kInk = qRgb(64, 64, 64);
constexpr QRect kChanged(2, 3, 16, 18);

// A glyph's pixels: as many colours as asked for, the first-th colour of a row of them on.
QImage Blends(int colours, int first = 0) {
  QImage image(24, 24, QImage::Format_RGB32);
  image.fill(kPaper);
  int pixel = 0;
  for (int y = kChanged.top(); y <= kChanged.bottom(); ++y) {
    for (int x = kChanged.left(); x <= kChanged.right(); ++x) {
      const int colour = first + pixel++ % colours;
      image.setPixel(x, y, qRgb(64 + colour % 191, 64 + colour / 191, 64));
    }
  }
  return image;
}

// The cell put back on plain paper holds the pixels it was kept from.
void ExpectPutBack(const raster::DrawnCell& cell, const QImage& from) {
  QImage paper(from.size(), QImage::Format_RGB32);
  paper.fill(kPaper);
  EXPECT_EQ(raster::PutCell(paper, cell, kChanged.topLeft() - cell.changed.topLeft()), kChanged);
  EXPECT_EQ(paper.copy(kChanged), from.copy(kChanged));
}

TEST(DrawnCells, CellsOfOneColourOnOneGroundShareOneTableOfColours) {
  raster::DrawnCells cells;
  const QImage glyphs[] = {Blends(40), Blends(40, 5), Blends(40, 11)};
  const char* texts[] = {"あ", "い", "う"};
  for (int i = 0; i < 3; ++i) {
    cells.Keep(QString::fromUtf8(texts[i]), kInk, kPaper, glyphs[i], kChanged, QPoint(2, 3));
  }
  const qsizetype indices = 3 * kChanged.width() * kChanged.height();
  const raster::DrawnCell* first = cells.Find(QStringLiteral("あ"), kInk, kPaper);
  ASSERT_NE(first, nullptr);
  const qsizetype table = first->colours->Colours().size() * qsizetype{sizeof(QRgb)};
  EXPECT_EQ(cells.PixelBytes(), indices + table) << "each cell keeps a table of its own";
  for (int i = 0; i < 3; ++i) {
    const raster::DrawnCell* cell = cells.Find(QString::fromUtf8(texts[i]), kInk, kPaper);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->colours, first->colours);
    ExpectPutBack(*cell, glyphs[i]);
  }
  // Another ground is another table.
  cells.Keep(QStringLiteral("あ"), kInk, qRgb(0, 0, 0), glyphs[0], kChanged, QPoint(2, 3));
  EXPECT_NE(cells.Find(QStringLiteral("あ"), kInk, qRgb(0, 0, 0))->colours, first->colours);
}

// A cell whose colours no longer fit the shared table is kept with a table of its own; one
// of more colours than a byte tells apart is not kept at all.
TEST(DrawnCells, ACellTheSharedTableHasNoRoomForKeepsATableOfItsOwn) {
  raster::DrawnCells cells;
  const QImage full = Blends(200);
  const QImage other = Blends(120, 200);
  const QImage tooMany = Blends(256 + 32);
  cells.Keep(QStringLiteral("a"), kInk, kPaper, full, kChanged, QPoint());
  cells.Keep(QStringLiteral("b"), kInk, kPaper, other, kChanged, QPoint());
  cells.Keep(QStringLiteral("c"), kInk, kPaper, tooMany, kChanged, QPoint());
  const raster::DrawnCell* a = cells.Find(QStringLiteral("a"), kInk, kPaper);
  const raster::DrawnCell* b = cells.Find(QStringLiteral("b"), kInk, kPaper);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->colours, b->colours);
  EXPECT_EQ(cells.Find(QStringLiteral("c"), kInk, kPaper), nullptr);
  ExpectPutBack(*a, full);
  ExpectPutBack(*b, other);
}

// Past the most cells they start afresh, their tables with them.
TEST(DrawnCells, PastTheMostCellsTheCellsAndTheirTablesStartAfresh) {
  raster::DrawnCells cells;
  const QImage glyph = Blends(30);
  for (qsizetype i = 0; i <= raster::DrawnCells::kMostCells; ++i) {
    cells.Keep(QString::number(i), kInk, kPaper, glyph, kChanged, QPoint());
  }
  EXPECT_EQ(cells.Find(QStringLiteral("0"), kInk, kPaper), nullptr);
  const raster::DrawnCell* last =
      cells.Find(QString::number(raster::DrawnCells::kMostCells), kInk, kPaper);
  ASSERT_NE(last, nullptr);
  ExpectPutBack(*last, glyph);
  EXPECT_EQ(cells.PixelBytes(), kChanged.width() * kChanged.height() +
                                    last->colours->Colours().size() * qsizetype{sizeof(QRgb)});
}

}  // namespace
