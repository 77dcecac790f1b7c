#pragma once

// The rows of the one-pass colour-keyed draw. Each destination pixel d meets the picture's
// pixel s: where s shows the key (its colour bits equal key) d keeps its colour, otherwise
// it takes s's; the alpha byte is d's OR s's in both cases, as the keyed draw's AND and OR
// of mask and colour copy leave it:
//   m = all ones where s is the key;  d = (d & (m | 0xFF000000)) | (s & (~m | 0xFF000000)).

#include <QRgb>

namespace raster {

// out[i] = d[i] keyed with the picture's pixel s[i] (rightwards) or s[-i] (leftwards, a
// mirror), for i < n. out is d itself, or the row of new pixels that d's are taken into.
using KeyedRow = void (*)(QRgb* out, const QRgb* d, const QRgb* s, int n, QRgb key);

// A scaled row of the picture, before it is keyed: to[i] = s[map[i]] for i < n, where s
// holds sourceLength pixels and map is that of a picture scaled up, which steps by 0 or 1.
using ScaledRow = void (*)(QRgb* to, const QRgb* s, const int* map, int n, int sourceLength);

struct KeyedRows {
  KeyedRow rightwards;
  KeyedRow leftwards;
  ScaledRow scaledUp;
};

// SSE2 is the baseline on every x86-64 processor; AVX2 is used where the processor has it.
enum class VectorSet { Baseline, Avx2 };

// The row functions of the chosen vector set: AVX2 where the processor has it.
const KeyedRows& ChosenKeyedRows();
VectorSet ChosenVectorSet();
// For benchmarks and tests: choose the set (AVX2 only where the processor has it; the
// answer says whether the choice was taken).
bool ChooseVectorSet(VectorSet set);

// One pixel, as every row function computes it.
inline QRgb KeyedPixel(QRgb d, QRgb s, QRgb key) {
  constexpr QRgb kRgb = 0x00FFFFFF;
  const QRgb m = (s & kRgb) == key ? kRgb : 0;
  return (d & (m | ~kRgb)) | (s & ~m);
}

}  // namespace raster
