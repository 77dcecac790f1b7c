#pragma once

#include <QRect>
#include <cstdint>

#include "Gdi.h"
#include "Picture.h"

// Draws picture onto destination at (x, y) so that every pixel of a bitmap picture in the
// colour key (Game().KeyColor) leaves the destination as it was.
// - width and height both positive: the picture is scaled to width x height;
// - otherwise the picture keeps its own size, and a negative width mirrors it left to
//   right into the columns that end at the picture's own last column.
// An icon is drawn with its own transparency instead, at width x height when both are
// positive, never mirrored; any other kind of picture draws nothing.
void DrawTransparent(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                     const Picture& picture);

// The same drawing with a bitmap picture drawn by the keyed draw's sixteen steps
// (KeyedSteps.h) rather than in one pass: the yardstick for DrawTransparent.
void DrawTransparentByTheSteps(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height,
                               const Picture& picture);

// What copying area from ground to the same place of destination (BitBlt, SRCCOPY) and then
// DrawTransparent give, with the ground read only once where the picture's block is area.
void DrawTransparentOnto(HDC destination, HDC ground, const QRect& area, int32_t x, int32_t y,
                         int32_t width, int32_t height, const Picture& picture);
