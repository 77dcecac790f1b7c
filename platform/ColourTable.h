#pragma once

#include <QImage>
#include <QList>
#include <array>
#include <cstddef>
#include <optional>

// The colours of a picture's pixels and the index of each in a table of at most 256, found
// through a small hash table, since pictures and drawn text are read a pixel at a time and
// windows, the stage and typing wait for them.
class ColourIndex {
 public:
  static constexpr int kMostColours = 256;

  // The colour's index, a new one if need be; nothing once the table is full.
  std::optional<uchar> Of(QRgb colour);
  const QList<QRgb>& Colours() const { return table_; }

 private:
  // Twice the most colours, so that a probe ends soon.
  static constexpr std::size_t kSlots = 2 * kMostColours;
  static std::size_t Hash(QRgb colour) { return (colour * 2654435761u) >> 23 & (kSlots - 1); }

  std::array<bool, kSlots> used_{};
  std::array<QRgb, kSlots> colours_{};
  std::array<uchar, kSlots> indexes_{};
  QList<QRgb> table_;
};

// A 32-bit picture of at most 256 colours as one byte a pixel and its table of colours, a
// quarter of its pixels' bytes, which draws and converts back to exactly its pixels.
// Nothing for a picture of more colours, of another format, or with pixels that a table
// would change: an RGB32 pixel whose unused top byte is not 0xff is copied as it is, top
// byte and all, where a table colour's top byte would be its alpha.
std::optional<QImage> WithColourTable(const QImage& picture);
