#include "RasterKeyedRows.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MF_X86_VECTORS 1
#endif

namespace raster {
namespace {

constexpr QRgb kRgb = 0x00FFFFFF;
constexpr QRgb kAlpha = 0xFF000000;

// kStep 1: d[i] meets s[i]; kStep -1: d[i] meets s[-i], a mirror.
template <int kStep>
void PlainRow(QRgb* out, const QRgb* d, const QRgb* s, int n, QRgb key) {
  for (int i = 0; i < n; ++i) out[i] = KeyedPixel(d[i], s[kStep * i], key);
}

void PlainScaledRow(QRgb* __restrict to, const QRgb* s, const int* __restrict map, int n, int) {
  for (int i = 0; i < n; ++i) to[i] = s[map[i]];
}

#ifdef MF_X86_VECTORS

// A row is worked in blocks of a vector's pixels. Keying a pixel twice gives what keying it
// once gives, so a row of at least one block needs no pixel-by-pixel head or tail: its first
// block is drawn where it starts, the blocks after it where out is aligned to the vector
// (the first of them may overlap the first block), and its last block where it ends
// (overlapping the one before). The aligned stores never cross a cache line; d is read with
// unaligned loads, since another bitmap's pixels need not share out's alignment.
// Every block is keyed alike, without a branch on whether it is all key or no key: on the
// story's pictures such branches mispredict more often than they save a load or a store
// (the rain over the stage took twice as long with them).

// The number of pixels from d to the first pixel after it that starts an aligned block.
inline int ToNextAlignedBlock(const QRgb* d, int blockPixels) {
  const auto bytes = static_cast<int>(reinterpret_cast<uintptr_t>(d) %
                                      (sizeof(QRgb) * static_cast<unsigned>(blockPixels)));
  return blockPixels - bytes / static_cast<int>(sizeof(QRgb));
}

// With mr the colour bits of the key pixels: d = (d & (mr | alpha)) | (s & ~mr).
inline __m128i Keyed4(__m128i d, __m128i s, __m128i key, __m128i rgb, __m128i alpha) {
  const __m128i mr = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(s, rgb), key), rgb);
  return _mm_or_si128(_mm_and_si128(d, _mm_or_si128(mr, alpha)), _mm_andnot_si128(mr, s));
}

// As PlainRow; mirrored, four pixels s[-i - 3] .. s[-i] are loaded and turned round.
template <int kStep>
void Sse2Row(QRgb* out, const QRgb* d, const QRgb* s, int n, QRgb key) {
  constexpr int kLanes = 4;
  if (n < kLanes) {
    PlainRow<kStep>(out, d, s, n, key);
    return;
  }
  const __m128i k = _mm_set1_epi32(static_cast<int>(key));
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(kAlpha));
  const auto source = [&](int i) {
    if constexpr (kStep == 1) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    return _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 3)),
                             _MM_SHUFFLE(0, 1, 2, 3));
  };
  const auto keyed = [&](int i) {
    return Keyed4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), source(i), k, rgb,
                  alpha);
  };
  const auto unaligned = [&](int i) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), keyed(i));
  };
  const auto aligned = [&](int i) {
    _mm_store_si128(reinterpret_cast<__m128i*>(out + i), keyed(i));
  };
  unaligned(0);
  int i = ToNextAlignedBlock(out, kLanes);
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    aligned(i);
    aligned(i + kLanes);
  }
  for (; i + kLanes <= n; i += kLanes) aligned(i);
  if (i < n) unaligned(n - kLanes);
}

__attribute__((target("avx2"))) inline __m256i Keyed8(__m256i d, __m256i s, __m256i key,
                                                      __m256i rgb, __m256i alpha) {
  const __m256i mr = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_and_si256(s, rgb), key), rgb);
  return _mm256_or_si256(_mm256_and_si256(d, _mm256_or_si256(mr, alpha)),
                         _mm256_andnot_si256(mr, s));
}

// As Sse2Row, eight pixels at a time.
template <int kStep>
__attribute__((target("avx2"))) void Avx2Row(QRgb* out, const QRgb* d, const QRgb* s, int n,
                                             QRgb key) {
  constexpr int kLanes = 8;
  if (n < kLanes) {
    Sse2Row<kStep>(out, d, s, n, key);
    return;
  }
  const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgb));
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(kAlpha));
  const auto source = [&](int i) __attribute__((target("avx2"))) {
    if constexpr (kStep == 1) {
      return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    }
    // s[-i - 3] .. s[-i] into the low half and s[-i - 7] .. s[-i - 4] into the high half,
    // each half turned round: cheaper than a permutation across the halves.
    const __m256i halves = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 3))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 7)), 1);
    return _mm256_shuffle_epi32(halves, _MM_SHUFFLE(0, 1, 2, 3));
  };
  const auto keyed = [&](int i) __attribute__((target("avx2"))) {
    return Keyed8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i)), source(i), k, rgb,
                  alpha);
  };
  const auto unaligned = [&](int i) __attribute__((target("avx2"))) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), keyed(i));
  };
  const auto aligned = [&](int i) __attribute__((target("avx2"))) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + i), keyed(i));
  };
  unaligned(0);
  int i = ToNextAlignedBlock(out, kLanes);
  for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
    aligned(i);
    aligned(i + kLanes);
  }
  for (; i + kLanes <= n; i += kLanes) aligned(i);
  if (i < n) unaligned(n - kLanes);
}

// Eight pixels of a row scaled up come from at most eight neighbouring picture pixels: one
// load from the first of them, spread over the eight by a permutation. The load stays
// within the picture's row; where it would not, the pixels are taken one by one.
__attribute__((target("avx2"))) void Avx2ScaledRow(QRgb* __restrict to, const QRgb* s,
                                                   const int* __restrict map, int n,
                                                   int sourceLength) {
  constexpr int kLanes = 8;
  int i = 0;
  for (; i + kLanes <= n && map[i] + kLanes <= sourceLength; i += kLanes) {
    const __m256i first = _mm256_set1_epi32(map[i]);
    const __m256i spread =
        _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(map + i)), first);
    const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + map[i]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                        _mm256_permutevar8x32_epi32(near, spread));
  }
  PlainScaledRow(to + i, s, map + i, n - i, sourceLength);
}

constexpr KeyedRows kBaselineRows{Sse2Row<1>, Sse2Row<-1>, PlainScaledRow};
constexpr KeyedRows kAvx2Rows{Avx2Row<1>, Avx2Row<-1>, Avx2ScaledRow};

bool HasAvx2() {
  return __builtin_cpu_supports("avx2");
}

#else

constexpr KeyedRows kBaselineRows{PlainRow<1>, PlainRow<-1>, PlainScaledRow};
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
