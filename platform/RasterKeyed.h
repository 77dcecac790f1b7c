#pragma once

// The colour-keyed draw in one pass over the destination: the picture scaled or mirrored,
// keyed and combined pixel by pixel, with no scratch bitmap.

#include "RasterBitmap.h"
#include "RasterRuns.h"

namespace raster {

// Draws the colour bitmap picture onto the colour bitmap dst at (x, y), clipped, so that
// every picture pixel whose colour bits equal key (0x00RRGGBB) leaves dst as it was.
// - width and height both positive: the picture is scaled to width x height by nearest
//   pixel;
// - otherwise the drawn block has the picture's own size, and its columns are those that a
//   copy with destination width `width` ending at the picture's last column fills: all of
//   them, mirrored, for width -bw. Columns and rows that no copy fills draw as black.
// Pixel for pixel, alpha byte included, this is what copying the picture into a new colour
// bitmap, masking the key into a monochrome one and cutting and painting with SRCAND and
// SRCPAINT gives.
// With a ground (a colour bitmap of dst's size), the drawn block is keyed over ground's
// pixels at the same place instead of dst's: what copying the block from ground into dst
// and then drawing gives, in the same one pass. False, drawing nothing, when dst or the
// picture is monochrome, the ground is no such bitmap, or there is no picture to lay over it.
bool KeyedBlit(GdiBitmap& dst, int x, int y, int width, int height, const GdiBitmap& picture,
               QRgb key, const GdiBitmap* ground = nullptr);

// The same for a picture held as the runs of its colour indexes, read straight from its
// runs: the pixels that keyed-drawing the colour bitmap CreateBitmapFromImage makes of
// runs.Indexed() would give, without making that bitmap or those indexes.
bool KeyedBlitRuns(GdiBitmap& dst, int x, int y, int width, int height, const IndexRuns& runs,
                   QRgb key, const GdiBitmap* ground = nullptr);

}  // namespace raster
