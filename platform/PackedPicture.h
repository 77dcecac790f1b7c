#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "Picture.h"

// A picture kept in as few bytes as give back exactly its pixels: a bitmap of at most 256
// colours as the runs of its colour indexes (raster::IndexRuns; a sprite's take about a
// sixteenth of its pixels' bytes), any other picture as it is.
class PackedPicture {
 public:
  explicit PackedPicture(const Picture& picture);
  // The picture again, pixel for pixel: a packed one as its runs (Picture::FromRuns), whose
  // 32-bit pixels are made only when something other than the keyed draw reads them.
  Picture Unpack() const;
  bool Packed() const { return runs_ != nullptr; }

 private:
  Picture picture_;  // when it has too many colours, or is no bitmap
  std::shared_ptr<const raster::IndexRuns> runs_;
};

// A load that loads once: its first call gives what load gives, and each later call the
// same pixels again from a packed copy, without reading or decoding the file again. For a
// picture drawn now and then, which need not hold its pixels in between.
std::function<Picture()> LoadOnceKeepPacked(std::function<Picture()> load);
