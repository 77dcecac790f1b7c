// A picture of colour indexes kept as the runs of its rows: each row's code is PackBits,
// read back here by a decoder of the test's own, and gives back exactly the indexes it was
// made of, in no more bytes than PackBits needs.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <vector>

#include "RasterRuns.h"

namespace {

// PackBits as its description gives it, with the number of bytes the row's code took.
struct Decoded {
  std::vector<uchar> indexes;
  size_t codeBytes = 0;
};

// A row's code carries no end mark, so decoding stops once width indexes are out, and the code
// must be whole. For width 7, the bytes 2 5 6 7 253 9 give 5 6 7 and then four 9s, with codeBytes
// 6.
Decoded DecodePackBits(const uchar* code, int width) {
  Decoded row;
  const uchar* at = code;
  while (static_cast<int>(row.indexes.size()) < width) {
    // Read as signed, since the sign tells a literal stretch from a run: 253 is -3, a run.
    const int header = static_cast<signed char>(*at++);
    if (header >= 0) {
      row.indexes.insert(row.indexes.end(), at, at + header + 1);
      at += header + 1;
    } else if (header != -128) {
      // A run's header is one less than its length, negated: -1 gives 2 copies, -127 gives 128.
      // The header -128 adds no index, but its byte still counts in codeBytes.
      row.indexes.insert(row.indexes.end(), static_cast<size_t>(1 - header), *at++);
    }
  }
  row.codeBytes = static_cast<size_t>(at - code);
  return row;
}

QImage OfRows(int width, const std::vector<std::vector<uchar>>& rows) {
  QImage indexed(width, static_cast<int>(rows.size()), QImage::Format_Indexed8);
  QList<QRgb> table;
  // No two entries are alike, so a wrong index also shows as a wrong colour when QImage compares
  // pixels.
  for (int i = 0; i < 256; ++i) table.append(qRgb(i, 255 - i, i / 2));
  indexed.setColorTable(table);
  for (int y = 0; y < indexed.height(); ++y) {
    // Copied row by row because QImage pads its scan lines to four bytes.
    std::copy(rows[size_t(y)].begin(), rows[size_t(y)].end(), indexed.scanLine(y));
  }
  return indexed;
}

// Asks for x from left to right, so a random indexAt draws in a fixed order. Values past 255 wrap,
// as those of x / 3 do at width 1000.
std::vector<uchar> RowOf(int width, const std::function<int(int)>& indexAt) {
  std::vector<uchar> row(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) row[size_t(x)] = static_cast<uchar>(indexAt(x));
  return row;
}

TEST(IndexRuns, EachRowIsPackBitsOfItsIndexesInNoMoreBytesThanPackBitsNeeds) {
  QRandomGenerator random(7);
  const auto noise = [&random](int) { return random.bounded(256); };
  // The bounds count a run as two bytes and a literal stretch as its indexes plus a header per
  // 128. One index over width 129 needs two codes, so at most 4 bytes.
  const struct {
    const char* what;
    std::function<int(int)> indexAt;
    // The most bytes a row of width w may take.
    std::function<size_t(int w)> most;
  } rows[] = {
      {"one index", [](int) { return 200; }, [](int w) { return 2 * size_t((w + 127) / 128); }},
      {"two by two", [](int x) { return x / 2 % 3; }, [](int w) { return size_t(w) + 1; }},
      {"runs of three", [](int x) { return x / 3; }, [](int w) { return 2 * size_t((w + 2) / 3); }},
      {"noise", noise, [](int w) { return size_t(w) + size_t((w + 127) / 128); }},
      {"three indexes at random", [&random](int) { return random.bounded(3); },
       [](int w) { return size_t(w) + size_t((w + 127) / 128); }},
      {"two indexes at random", [&random](int) { return random.bounded(2); },
       [](int w) { return size_t(w) + size_t((w + 127) / 128); }},
      {"alternating", [](int x) { return x % 2; },
       [](int w) { return size_t(w) + size_t((w + 127) / 128); }},
      {"a figure on the key",
       [](int x) { return x < 70 || x >= 130 ? 0
                          : x % 9 < 4        ? 5
                                             : 17 + x % 4; },
       [](int w) { return size_t(w) / 2 + 8; }},
  };
  // Both sides of 128, the most indexes one code can hold, and of 256, two full codes.
  for (int width : {1, 2, 3, 4, 5, 127, 128, 129, 130, 200, 256, 257, 1000}) {
    std::vector<std::vector<uchar>> made;
    // One picture row per kind, so y picks both the kind and its row below.
    for (const auto& row : rows) made.push_back(RowOf(width, row.indexAt));
    const QImage indexed = OfRows(width, made);
    const raster::IndexRuns runs = raster::IndexRuns::Of(indexed);
    ASSERT_EQ(runs.Width(), width);
    ASSERT_EQ(runs.Height(), indexed.height());
    for (int y = 0; y < indexed.height(); ++y) {
      const Decoded decoded = DecodePackBits(runs.RowCode(y), width);
      EXPECT_EQ(decoded.indexes, made[size_t(y)]) << rows[y].what << ", " << width << " wide";
      EXPECT_LE(decoded.codeBytes, rows[y].most(width)) << rows[y].what << ", " << width << " wide";
      std::vector<uchar> expanded(static_cast<size_t>(width));
      runs.ExpandRow(y, expanded.data());
      EXPECT_EQ(expanded, made[size_t(y)]) << rows[y].what << ", " << width << " wide";
    }
    EXPECT_EQ(runs.Indexed(), indexed) << width << " wide";
    // QImage's comparison looks only at the colours of pixels, so table entries that no pixel uses
    // are compared here.
    EXPECT_EQ(runs.Indexed().colorTable(), indexed.colorTable());
  }
}

// Rows are coded as they come, in any order, as an interlaced GIF gives them.
TEST(IndexRuns, RowsAddedInAnyOrderGiveThePicture) {
  const int width = 150, height = 11;
  std::vector<std::vector<uchar>> made;
  for (int y = 0; y < height; ++y) {
    // Row 0 has no leading run, row 7 has one of 140 indexes, longer than one code holds, and rows
    // 8 to 10 are one index throughout.
    made.push_back(RowOf(width, [y](int x) { return x < 20 * y ? y : (x * 7 + y) % 256; }));
  }
  const QImage indexed = OfRows(width, made);
  raster::IndexRuns::Writer writer(width, height);
  // The four interlace passes for 11 rows: from 0 by 8, from 4 by 8, from 2 by 4, from 1 by 2.
  for (int y : {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9}) writer.AddRow(y, made[size_t(y)].data());
  const raster::IndexRuns runs = writer.Finish(indexed.colorTable());
  EXPECT_EQ(runs.Indexed(), indexed);
}

TEST(IndexRuns, OnlyAPictureOfIndexesHasRuns) {
  EXPECT_TRUE(raster::IndexRuns::Of(QImage()).IsNull());
  QImage colours(4, 4, QImage::Format_RGB32);
  // One colour throughout, yet still no runs: the format decides, not how few colours there are.
  colours.fill(qRgb(1, 2, 3));
  EXPECT_TRUE(raster::IndexRuns::Of(colours).IsNull());
  EXPECT_TRUE(raster::IndexRuns().Indexed().isNull());
}

}  // namespace
