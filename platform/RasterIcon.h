#pragma once

// Icons: a picture with its own transparency, laid over a colour bitmap, and the choice of
// the file's image to start from when one is wanted at another size.

#include <QImage>
#include <QList>

#include "RasterBitmap.h"

// An icon: its picture with its own transparency, and every image the file held, so
// that a copy at another size starts from the closest one.
struct GdiIcon {
  QImage image;                // QImage::Format_ARGB32_Premultiplied
  QList<QImage> sourceImages;  // as loaded; may be empty for an icon made in code
};

namespace raster {

// Lays the top-left width x height of icon over dst at (x, y), clipped. An icon is not
// drawn into a monochrome bitmap: the answer is then false.
bool DrawIconAt(GdiBitmap& dst, const GdiIcon& icon, int x, int y, int width, int height);

// Of an icon's images (at least one), the one nearest in size to width x height; on a tie
// the larger, which loses less when scaled.
const QImage& ClosestImage(const QList<QImage>& images, int width, int height);

}  // namespace raster
