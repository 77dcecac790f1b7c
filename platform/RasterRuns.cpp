#include "RasterRuns.h"

#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "RasterBitmap.h"

namespace raster {
namespace {

// PackBits codes at most this many indexes in one run.
constexpr int kLongestRun = 128;
// The end of the run of equal indexes that starts at row[at]: eight indexes are looked at
// at once where the row has them, since a byte at a time the runs' varying lengths cost
// more in mispredicted branches than in the compares.
int RunEnd(const uchar* row, int at, int width) {
  constexpr int kWord = sizeof(uint64_t);
  const uint64_t same = uint64_t{row[at]} * 0x0101010101010101u;
  int end = at + 1;
  while (end + kWord <= width) {
    uint64_t word;
    std::memcpy(&word, row + end, kWord);
    const uint64_t differ = word ^ same;
    // The first byte of the word that differs: the lowest one on a little-endian machine.
    if (differ != 0) return end + __builtin_ctzll(qToLittleEndian(differ)) / 8;
    end += kWord;
  }
  while (end < width && row[end] == row[at]) ++end;
  return end;
}

// Writes the code of one row of indexes to code, which has room for the most a row can
// take (MostCodeBytes); answers where it ends. Indexes are written as they are until
// three or more equal ones come: two equal ones cost two bytes either way, three or more
// are cheaper repeated. A repeat is also what lets a draw pass over a run of the key
// without looking at it, so two equal ones with nothing as it is before them are repeated.
uchar* Code(const uchar* row, int width, uchar* code) {
  int givenFrom = 0;  // the indexes [givenFrom, at) are to be written as they are
  const auto writeGiven = [&](int to) {
    while (givenFrom < to) {
      const int length = std::min(to - givenFrom, kLongestRun);
      *code++ = static_cast<uchar>(length - 1);
      std::memcpy(code, row + givenFrom, static_cast<size_t>(length));
      code += length;
      givenFrom += length;
    }
  };
  int at = 0;
  while (at < width) {
    const int end = RunEnd(row, at, width);
    if (end - at >= (givenFrom < at ? 3 : 2)) {
      writeGiven(at);
      int left = end - at;
      for (; left >= 2; left -= std::min(left, kLongestRun)) {
        *code++ = static_cast<uchar>(1 - std::min(left, kLongestRun));
        *code++ = row[at];
      }
      givenFrom = end - left;  // one index may be left, to go with those after it
    }
    at = end;
  }
  writeGiven(width);
  return code;
}

// The most bytes a row's code takes: its indexes as they are, with a header for each
// kLongestRun of them. A run written as a repeat takes no more bytes than its indexes, and
// every other header but the last and those of full-length runs is followed by a repeat of
// at least three, which saves the byte the header costs.
size_t MostCodeBytes(int width) {
  return static_cast<size_t>(width) + static_cast<size_t>(width + kLongestRun - 1) / kLongestRun;
}

}  // namespace

IndexRuns::Writer::Writer(int width, int height)
    : width_(width),
      height_(height),
      rowStarts_(static_cast<size_t>(std::max(height, 0))),
      row_(MostCodeBytes(std::max(width, 0))) {
  // A sprite's code takes about a quarter of its indexes: room for a third of them is
  // seldom outgrown, so the code is seldom moved as it grows.
  codes_.reserve(static_cast<size_t>(std::max(width, 0)) *
                 static_cast<size_t>(std::max(height, 0)) / 3);
}

void IndexRuns::Writer::AddRow(int y, const uchar* indexes) {
  rowStarts_[static_cast<size_t>(y)] = static_cast<uint32_t>(codes_.size());
  uchar* const code = row_.data();
  codes_.insert(codes_.end(), code, Code(indexes, width_, code));
}

IndexRuns IndexRuns::Writer::Finish(QList<QRgb> colours) {
  IndexRuns runs;
  if (width_ <= 0 || height_ <= 0) return runs;
  runs.width_ = width_;
  runs.height_ = height_;
  runs.colours_ = std::move(colours);
  runs.rowStarts_ = std::move(rowStarts_);
  // The code grew as it was written: it is kept in as many bytes as it holds.
  codes_.insert(codes_.end(), kReadPast, uchar{0});
  runs.codes_ = std::vector<uchar>(codes_.begin(), codes_.end());
  codes_ = {};
  row_ = {};
  return runs;
}

IndexRuns IndexRuns::Of(const QImage& indexed) {
  if (indexed.isNull() || indexed.format() != QImage::Format_Indexed8) return {};
  Writer writer(indexed.width(), indexed.height());
  for (int y = 0; y < indexed.height(); ++y) writer.AddRow(y, indexed.constScanLine(y));
  return writer.Finish(indexed.colorTable());
}

size_t IndexRuns::Bytes() const {
  return codes_.size() + rowStarts_.size() * sizeof(uint32_t) +
         static_cast<size_t>(colours_.size()) * sizeof(QRgb);
}

void IndexRuns::ExpandRow(int y, uchar* to) const {
  ForEachRunIn(
      RowCode(y), 0, width_,
      [to](int column, int length, const uchar* indexes) {
        std::memcpy(to + column, indexes, static_cast<size_t>(length));
      },
      [to](int column, int length, uchar index) {
        std::memset(to + column, index, static_cast<size_t>(length));
      });
}

QImage IndexRuns::Indexed() const {
  if (IsNull()) return {};
  QImage image = NewPixels(QSize(width_, height_), QImage::Format_Indexed8);
  image.setColorTable(colours_);
  for (int y = 0; y < height_; ++y) ExpandRow(y, image.scanLine(y));
  return image;
}

}  // namespace raster
