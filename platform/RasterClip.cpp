#include "RasterClip.h"

#include <algorithm>
#include <cstdlib>

namespace raster {

Span ClipSpan(int dst, int src, int length, int dstLimit, int srcLimit) {
  int64_t d = dst, s = src, n = length;
  if (d < 0) {
    s -= d;
    n += d;
    d = 0;
  }
  if (s < 0) {
    d -= s;
    n += s;
    s = 0;
  }
  n = std::min({n, dstLimit - d, srcLimit - s});
  if (n <= 0) return {0, 0, 0};
  return {static_cast<int>(d), static_cast<int>(s), static_cast<int>(n)};
}

AxisMap MapAxis(int dst, int dstLength, int src, int srcLength, int dstLimit, int srcLimit) {
  AxisMap map;
  const int64_t n = std::abs(static_cast<int64_t>(dstLength));
  if (n == 0 || srcLength <= 0) return map;
  const int64_t lowest = dstLength > 0 ? dst : dst - n + 1;
  const int64_t from = std::max<int64_t>(lowest, 0);
  const int64_t to = std::min<int64_t>(lowest + n, dstLimit);
  // The source pixel moves one way along the axis, so the pixels that fall inside the
  // source form one run: skip those before it, stop after it.
  for (int64_t d = from; d < to; ++d) {
    const int64_t step = dstLength > 0 ? d - dst : dst - d;
    const int64_t s = src + SourceStep(step, srcLength, n);
    if (s >= 0 && s < srcLimit) {
      if (map.source.empty()) map.first = static_cast<int>(d);
      map.source.push_back(static_cast<int>(s));
    } else if (!map.source.empty()) {
      break;
    }
  }
  return map;
}

}  // namespace raster
