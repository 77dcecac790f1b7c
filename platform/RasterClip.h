#pragma once

// Where a copy lands: one axis at a time, clipped to both bitmaps, unscaled or scaled by
// nearest pixel, with a negative destination length mirroring.

#include <cstdint>
#include <vector>

namespace raster {

// One axis of an unscaled copy: where it starts in both bitmaps and how long it is once
// clipped to both.
struct Span {
  int dst, src, length;
};
Span ClipSpan(int dst, int src, int length, int dstLimit, int srcLimit);

// Nearest pixel: destination step i of n takes the source pixel under its centre.
inline int64_t SourceStep(int64_t i, int64_t sourceLength, int64_t n) {
  return (2 * i + 1) * sourceLength / (2 * n);
}

// One axis of a scaled copy, already clipped: destination pixels first, first + 1, ...
// and for each the source pixel it takes.
struct AxisMap {
  int first = 0;
  std::vector<int> source;
};

// A negative dstLength mirrors: dst then names the last destination pixel of the axis
// and the steps run from it downwards.
AxisMap MapAxis(int dst, int dstLength, int src, int srcLength, int dstLimit, int srcLimit);

}  // namespace raster
