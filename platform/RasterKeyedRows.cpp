#include "RasterKeyedRows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MF_X86_VECTORS 1
#endif

namespace raster {
namespace {

constexpr QRgb kRgb = 0x00FFFFFF;
constexpr QRgb kAlpha = 0xFF000000;

void PlainRightwards(QRgb* d, const QRgb* s, int n, QRgb key) {
  for (int i = 0; i < n; ++i) d[i] = KeyedPixel(d[i], s[i], key);
}
void PlainLeftwards(QRgb* d, const QRgb* s, int n, QRgb key) {
  for (int i = 0; i < n; ++i) d[i] = KeyedPixel(d[i], s[-i], key);
}

#ifdef MF_X86_VECTORS

// With mr the colour bits of the key pixels: d = (d & (mr | alpha)) | (s & ~mr).
inline __m128i Keyed4(__m128i d, __m128i s, __m128i key, __m128i rgb, __m128i alpha) {
  const __m128i mr = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(s, rgb), key), rgb);
  return _mm_or_si128(_mm_and_si128(d, _mm_or_si128(mr, alpha)), _mm_andnot_si128(mr, s));
}

void Sse2Rightwards(QRgb* d, const QRgb* s, int n, QRgb key) {
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    auto* to = reinterpret_cast<__m128i*>(d + i);
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(to, Keyed4(_mm_loadu_si128(to), from, k, rgb, alpha));
  }
  PlainRightwards(d + i, s + i, n - i, key);
}

void Sse2Leftwards(QRgb* d, const QRgb* s, int n, QRgb key) {
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    auto* to = reinterpret_cast<__m128i*>(d + i);
    // s[-i - 3] .. s[-i], turned round.
    const __m128i from = _mm_shuffle_epi32(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 3)), _MM_SHUFFLE(0, 1, 2, 3));
    _mm_storeu_si128(to, Keyed4(_mm_loadu_si128(to), from, k, rgb, alpha));
  }
  PlainLeftwards(d + i, s - i, n - i, key);
}

__attribute__((target("avx2"))) inline __m256i Keyed8(__m256i d, __m256i s, __m256i key,
                                                      __m256i rgb, __m256i alpha) {
  const __m256i mr = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), key), rgb);
  return _mm256_or_si256(_mm256_and_si256(d, _mm256_or_si256(mr, alpha)),
                         _mm256_andnot_si256(mr, s));
}

__attribute__((target("avx2"))) void Avx2Rightwards(QRgb* d, const QRgb* s, int n, QRgb key) {
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgb));
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* to = reinterpret_cast<__m256i*>(d + i);
    const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    _mm256_storeu_si256(to, Keyed8(_mm256_loadu_si256(to), from, k, rgb, alpha));
  }
  PlainRightwards(d + i, s + i, n - i, key);
}

__attribute__((target("avx2"))) void Avx2Leftwards(QRgb* d, const QRgb* s, int n, QRgb key) {
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgb));
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
  const __m256i backwards = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    auto* to = reinterpret_cast<__m256i*>(d + i);
    // s[-i - 7] .. s[-i], turned round.
    const __m256i from = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s - i - 7)), backwards);
    _mm256_storeu_si256(to, Keyed8(_mm256_loadu_si256(to), from, k, rgb, alpha));
  }
  PlainLeftwards(d + i, s - i, n - i, key);
}

constexpr KeyedRows kBaselineRows{Sse2Rightwards, Sse2Leftwards};
constexpr KeyedRows kAvx2Rows{Avx2Rightwards, Avx2Leftwards};

bool HasAvx2() {
  return __builtin_cpu_supports("avx2");
}

#else

constexpr KeyedRows kBaselineRows{PlainRightwards, PlainLeftwards};
constexpr KeyedRows kAvx2Rows = kBaselineRows;

bool HasAvx2() {
  return false;
}

#endif

VectorSet& Chosen() {
  static VectorSet chosen = HasAvx2() ? VectorSet::Avx2 : VectorSet::Baseline;
  return chosen;
}

}  // namespace

const KeyedRows& ChosenKeyedRows() {
  return Chosen() == VectorSet::Avx2 ? kAvx2Rows : kBaselineRows;
}

VectorSet ChosenVectorSet() {
  return Chosen();
}

bool ChooseVectorSet(VectorSet set) {
  if (set == VectorSet::Avx2 && !HasAvx2()) return false;
  Chosen() = set;
  return true;
}

}  // namespace raster
