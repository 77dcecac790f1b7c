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

namespace {

// SourceStep(k, sourceLength, n) for k = first, first + 1, ..., count of them, without a
// division per step: the numerator (2k + 1) * sourceLength grows by 2 * sourceLength each
// step, which is carried as a quotient and a remainder of 2n.
std::vector<int64_t> SourceSteps(int64_t first, int64_t count, int64_t sourceLength, int64_t n) {
  std::vector<int64_t> steps(static_cast<size_t>(std::max<int64_t>(count, 0)));
  if (steps.empty()) return steps;
  const int64_t divisor = 2 * n;
  int64_t quotient = SourceStep(first, sourceLength, n);
  int64_t remainder = (2 * first + 1) * sourceLength - quotient * divisor;
  const int64_t quotientStep = (2 * sourceLength) / divisor;
  const int64_t remainderStep = (2 * sourceLength) % divisor;
  for (int64_t& step : steps) {
    step = quotient;
    quotient += quotientStep;
    remainder += remainderStep;
    if (remainder >= divisor) {
      ++quotient;
      remainder -= divisor;
    }
  }
  return steps;
}

}  // namespace

AxisMap MapAxis(int dst, int dstLength, int src, int srcLength, int dstLimit, int srcLimit) {
  AxisMap map;
  const int64_t n = std::abs(static_cast<int64_t>(dstLength));
  if (n == 0 || srcLength <= 0) return map;
  const bool mirrored = dstLength < 0;
  const int64_t lowest = mirrored ? dst - n + 1 : dst;
  const int64_t from = std::max<int64_t>(lowest, 0);
  const int64_t to = std::min<int64_t>(lowest + n, dstLimit);
  if (to <= from) return map;
  // Destination pixel d is step d - dst, or dst - d when mirrored: the steps of [from, to)
  // run upwards from one end of it.
  const std::vector<int64_t> steps =
      SourceSteps(mirrored ? dst - (to - 1) : from - dst, to - from, srcLength, n);
  // The source pixel moves one way along the axis, so the pixels that fall inside the
  // source form one run: skip those before it, stop after it.
  for (int64_t d = from; d < to; ++d) {
    const size_t k = static_cast<size_t>(mirrored ? (to - 1) - d : d - from);
    const int64_t s = src + steps[k];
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
