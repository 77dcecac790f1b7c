#pragma once

#include <QImage>
#include <functional>

#include "Picture.h"

// A picture kept in as few bytes as give back exactly its pixels: a bitmap of at most 256
// colours as one byte a pixel and its table of colours (a quarter of its pixels' bytes),
// any other picture as it is.
class PackedPicture {
 public:
  explicit PackedPicture(const Picture& picture);
  // The picture again, pixel for pixel: a packed one as its indexes (Picture::FromIndexed),
  // whose 32-bit pixels are made only when something other than the keyed draw reads them.
  Picture Unpack() const;
  bool Packed() const { return !indexed_.isNull(); }

 private:
  Picture picture_;  // when it has too many colours, or is no bitmap
  QImage indexed_;
};

// A load that loads once: its first call gives what load gives, and each later call the
// same pixels again from a packed copy, without reading or decoding the file again. For a
// picture drawn now and then, which need not hold its pixels in between.
std::function<Picture()> LoadOnceKeepPacked(std::function<Picture()> load);
