#pragma once

#include <cstdint>

#include "Gdi.h"

// Draws the bitmap picture onto destination as the keyed draw's sixteen steps do, with
// scratch contexts and bitmaps and four raster copies (see DrawTransparent for the meaning
// of the arguments). The one-pass KeyedBlt gives the same pixels; this is the yardstick it
// is held to, and the way for a destination it cannot draw on.
void DrawKeyedBitmapByTheSteps(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                               HBITMAP picture, ColorRef key);
