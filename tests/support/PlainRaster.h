#pragma once

// The raster copies done the plainest way, one pixel at a time with every rule spelled out
// afresh: the yardstick the tests hold the fast copies to. Nothing here comes from the
// raster core, so that a fault in its stepping, combining or colour rules cannot hide.

#include <cstdint>

#include "Gdi.h"

namespace plain {
bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop);
bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                uint32_t rop);
}  // namespace plain
