#pragma once

// The blit kernels: a block of one bitmap combined into another (copy, AND, OR), unscaled or
// scaled and mirrored, between any two of colour and monochrome bitmaps.

#include "RasterBitmap.h"
#include "RasterClip.h"

namespace raster {

enum class Combine { Copy, And, Or };

// The colours a copy between a colour and a monochrome bitmap is read with.
struct CopyColours {
  QRgb sourceBack;  // colour to monochrome: a pixel of this colour becomes 1
  QRgb destBack;    // monochrome to colour: 1 becomes this colour
  QRgb destText;    //                       0 becomes this colour
};

// An unscaled copy, already clipped to both bitmaps.
struct UnscaledCopy {
  int dx, dy, sx, sy, width, height;
};

// A scaled copy, already clipped.
struct ScaledCopy {
  AxisMap columns;
  AxisMap rows;
};

void Blit(GdiBitmap& dst, const CopyColours& colours, const GdiBitmap& src,
          const UnscaledCopy& copy, Combine op);
void Blit(GdiBitmap& dst, const CopyColours& colours, const GdiBitmap& src, const ScaledCopy& copy,
          Combine op);

}  // namespace raster
