/*
 * Blends a premultiplied picture unscaled over a colour bitmap's opaque pixels, and picks from a
 * list the image whose width and height differ least in sum from a wanted size.
 */
#include "RasterIcon.h"

#include <cstdlib>

#include "RasterClip.h"

namespace raster {
namespace {

// A premultiplied pixel laid over an opaque one.
QRgb Over(QRgb top, QRgb under) {
  const int alpha = qAlpha(top);
  if (alpha == 255) return top;
  if (alpha == 0) return under;
  const int keep = 255 - alpha;
  // t already carries its alpha, so only u is weighted; 127 rounds to nearest. With alpha 128, t
  // 100 and u 200: 100 + 25527 / 255 = 200.
  const auto channel = [keep](int t, int u) { return t + (u * keep + 127) / 255; };
  return qRgb(channel(qRed(top), qRed(under)), channel(qGreen(top), qGreen(under)),
              channel(qBlue(top), qBlue(under)));
}

}  // namespace

bool DrawIconAt(GdiBitmap& dst, const GdiIcon& icon, int x, int y, int width, int height) {
  if (dst.monochrome) return false;
  const Span columns = ClipSpan(x, 0, width, dst.image.width(), icon.image.width());
  const Span rows = ClipSpan(y, 0, height, dst.image.height(), icon.image.height());
  // Must precede taking the row pointers below.
  if (columns.length > 0 && rows.length > 0) OwnPixels(dst, false);
  for (int r = 0; r < rows.length; ++r) {
    QRgb* d = ColourRow(dst.image, rows.dst + r) + columns.dst;
    const QRgb* s = ColourRow(icon.image, rows.src + r) + columns.src;
    for (int i = 0; i < columns.length; ++i) d[i] = Over(s[i], d[i]);
  }
  // Also true when clipping left nothing to draw.
  return true;
}

// The result refers into images and lasts no longer than that list.
const QImage& ClosestImage(const QList<QImage>& images, int width, int height) {
  const auto distance = [width, height](const QImage& image) {
    return std::abs(image.width() - width) + std::abs(image.height() - height);
  };
  const QImage* best = &images.front();
  for (const QImage& image : images) {
    const int d = distance(image), b = distance(*best);
    // For 32x32, 24x32 and 40x32 both differ by 8, and 40x32 wins on area; equal areas keep the
    // earlier.
    if (d < b || (d == b && image.width() * image.height() > best->width() * best->height())) {
      best = &image;
    }
  }
  return *best;
}

}  // namespace raster
