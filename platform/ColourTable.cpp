/*
 * Builds an indexed copy of a picture in one pass, numbering colours in the order they first
 * appear. ColourIndex supplies each pixel's number, and its table joins the image only after the
 * last pixel, once all colours are known.
 */
#include "ColourTable.h"

std::optional<uchar> ColourIndex::Of(QRgb colour) {
  std::size_t slot = Hash(colour);
  while (used_[slot]) {
    if (colours_[slot] == colour) return indexes_[slot];
    slot = (slot + 1) % kSlots;
  }
  // Checked only after the search, so a full table still answers for colours it holds.
  if (table_.size() == kMostColours) return std::nullopt;
  used_[slot] = true;
  colours_[slot] = colour;
  // The size before the append is the new index: 0 for the first colour, 255 for the 256th, which
  // just fits a byte.
  indexes_[slot] = static_cast<uchar>(table_.size());
  table_.append(colour);
  return indexes_[slot];
}

std::optional<QImage> WithColourTable(const QImage& picture) {
  const QImage::Format format = picture.format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32) return std::nullopt;
  QImage indexed(picture.size(), QImage::Format_Indexed8);
  if (indexed.isNull()) return std::nullopt;
  ColourIndex index;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    uchar* indices = indexed.scanLine(y);
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb colour = pixels[x];
      if (format == QImage::Format_RGB32 && qAlpha(colour) != 0xff) return std::nullopt;
      const std::optional<uchar> found = index.Of(colour);
      if (!found) return std::nullopt;
      indices[x] = *found;
    }
  }
  indexed.setColorTable(index.Colours());
  return indexed;
}
