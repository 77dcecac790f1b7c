#pragma once

// A picture of colour indexes (a byte a pixel and a table of colours) held as the runs of
// its rows. A sprite is a figure on a field of one colour, and its figure is drawn in areas
// of one colour: its rows' runs take about a quarter of its indexes' bytes. Rows are coded
// each on its own with PackBits, so that a draw reads only the rows it needs, and the code
// knows nothing of which colour is the key: any key gives the pixels the indexes give.

#include <QImage>
#include <QList>
#include <cstdint>
#include <vector>

namespace raster {

class IndexRuns {
 public:
  IndexRuns() = default;
  // The runs of a byte-a-pixel picture (QImage::Format_Indexed8); empty for any other.
  static IndexRuns Of(const QImage& indexed);

  bool IsNull() const { return width_ <= 0 || height_ <= 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const QList<QRgb>& ColourTable() const { return colours_; }
  // Row y's code: PackBits, as below. At least kReadPast bytes follow the end of every
  // row's code, so that a reader may take a block of indexes past a run's end.
  static constexpr int kReadPast = 8;
  const uchar* RowCode(int y) const { return codes_.data() + rowStarts_[static_cast<size_t>(y)]; }
  // The bytes the runs and their row starts take.
  size_t Bytes() const;

  // The indexes of row y, all Width() of them.
  void ExpandRow(int y, uchar* to) const;
  // The picture as a byte a pixel again, pixel for pixel what it was made of.
  QImage Indexed() const;

  // Builds the runs a row at a time, in any order of rows (an interlaced GIF holds its rows
  // in four passes).
  class Writer {
   public:
    Writer(int width, int height);
    void AddRow(int y, const uchar* indexes);
    // Each row must have been added once.
    IndexRuns Finish(QList<QRgb> colours);

   private:
    int width_, height_;
    std::vector<uint32_t> rowStarts_;
    std::vector<uchar> codes_;
    std::vector<uchar> row_;  // one row's code as it is written
  };

 private:
  int width_ = 0, height_ = 0;
  QList<QRgb> colours_;
  std::vector<uint32_t> rowStarts_;
  std::vector<uchar> codes_;
};

// A row's PackBits code: a header byte h read as signed, then
//   0 to 127:     h + 1 indexes as they are;
//   -1 to -127:   one index, repeated 1 - h times;
//   -128:         nothing (no coder here writes it; a reader passes over it).
// Calls run(column, length, indexes) for a run of indexes as they are and
// fill(column, length, index) for a repeated one, for every run that meets the columns
// [from, to), with column and length cut to those columns.
template <typename Run, typename Fill>
void ForEachRunIn(const uchar* code, int from, int to, const Run& run, const Fill& fill) {
  int column = 0;
  while (column < to) {
    const auto header = static_cast<int8_t>(*code++);
    if (header == -128) continue;
    const bool repeated = header < 0;
    const int length = repeated ? 1 - header : header + 1;
    const int end = column + length;
    if (end > from) {
      const int start = column < from ? from : column;
      const int cut = (end < to ? end : to) - start;
      if (repeated) {
        fill(start, cut, *code);
      } else {
        run(start, cut, code + (start - column));
      }
    }
    code += repeated ? 1 : length;
    column = end;
  }
}

}  // namespace raster
