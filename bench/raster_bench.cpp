// The stage's raster work: a plain 600 x 400 copy, the same block through the colour key,
// and a mirrored 200 x 400 sprite. The keyed block may cost at most 1.5 plain copies (3 on
// a processor without AVX2); BM_KeyedOverPlain measures both in one run and reports the
// ratio as a counter.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <chrono>

#include "Cp932.h"
#include "DrawEffect.h"
#include "GameState.h"
#include "Gdi.h"
#include "Picture.h"
#include "RasterKeyedRows.h"
#include "Surface.h"

namespace {

constexpr int kStageWidth = 600;
constexpr int kStageHeight = 400;
constexpr int kSlotWidth = 200;
constexpr ColorRef kKey = Rgb(255, 0, 128);
constexpr int kTextWidth = 569;
constexpr int kTextHeight = 81;
constexpr int kTextPixels = 16;
constexpr int kCellWidth = 16;
constexpr int kCellsPerLine = 35;

// A picture in which about one pixel in three is the key, as sprites and event pictures are.
QImage KeyedImage(int width, int height) {
  QRandomGenerator random(1);
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      row[x] = random.bounded(3) == 0 ? ToQRgb(kKey) : (random.generate() | 0xFF000000);
    }
  }
  return image;
}

// A hidden surface's context holding a copy of image.
class Stage {
 public:
  explicit Stage(const QImage& image)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmapFromImage(image)) {
    replaced_ = SelectObject(dc_, bitmap_);
  }
  ~Stage() {
    SelectObject(dc_, replaced_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HBITMAP replaced_;
};

void BM_PlainCopy(benchmark::State& state) {
  Stage back(KeyedImage(kStageWidth, kStageHeight));
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  for (auto _ : state) {
    BitBlt(work.dc(), 0, 0, kStageWidth, kStageHeight, back.dc(), 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainCopy);

using Draw = void (*)(HDC, int32_t, int32_t, int32_t, int32_t, const Picture&);

void KeyedEventPicture(benchmark::State& state, Draw draw) {
  Game().KeyColor = kKey;
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  const Picture picture =
      Picture::FromBitmap(CreateBitmapFromImage(KeyedImage(kStageWidth, kStageHeight)));
  for (auto _ : state) {
    draw(work.dc(), 0, 0, kStageWidth, kStageHeight, picture);
    benchmark::ClobberMemory();
  }
}

void BM_KeyedEventPicture(benchmark::State& state) {
  KeyedEventPicture(state, DrawTransparent);
}
BENCHMARK(BM_KeyedEventPicture);

void BM_MirroredSprite(benchmark::State& state) {
  Game().KeyColor = kKey;
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  const Picture sprite =
      Picture::FromBitmap(CreateBitmapFromImage(KeyedImage(kSlotWidth, kStageHeight)));
  for (auto _ : state) {
    DrawTransparent(work.dc(), kSlotWidth, 0, -kSlotWidth, kStageHeight, sprite);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MirroredSprite);

// Both 600 x 400 operations timed side by side in each iteration, so that the ratio comes
// from one run on one machine under the same load: with the rows the processor is given
// (AVX2 where it has it), and with the SSE2 baseline every x86-64 processor has.
void KeyedOverPlain(benchmark::State& state, raster::VectorSet set) {
  using Clock = std::chrono::steady_clock;
  if (!raster::ChooseVectorSet(set)) {
    state.SkipWithError("this processor has no AVX2");
    return;
  }
  Game().KeyColor = kKey;
  Stage back(KeyedImage(kStageWidth, kStageHeight));
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  const Picture picture =
      Picture::FromBitmap(CreateBitmapFromImage(KeyedImage(kStageWidth, kStageHeight)));
  Clock::duration plain{}, keyed{};
  for (auto _ : state) {
    const auto start = Clock::now();
    BitBlt(work.dc(), 0, 0, kStageWidth, kStageHeight, back.dc(), 0, 0, SRCCOPY);
    benchmark::ClobberMemory();
    const auto copied = Clock::now();
    DrawTransparent(work.dc(), 0, 0, kStageWidth, kStageHeight, picture);
    benchmark::ClobberMemory();
    keyed += Clock::now() - copied;
    plain += copied - start;
  }
  state.counters["keyed_over_plain"] = static_cast<double>(keyed.count()) /
                                       static_cast<double>(std::max<Clock::rep>(plain.count(), 1));
  raster::ChooseVectorSet(raster::VectorSet::Avx2);
}

void BM_KeyedOverPlain(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2);
}
BENCHMARK(BM_KeyedOverPlain);

void BM_KeyedOverPlainBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline);
}
BENCHMARK(BM_KeyedOverPlainBaseline);

// The same draw by the sixteen steps of scratch copies, mask, cut and paint, for scale.
void BM_KeyedEventPictureByTheSteps(benchmark::State& state) {
  KeyedEventPicture(state, DrawTransparentByTheSteps);
}
BENCHMARK(BM_KeyedEventPictureByTheSteps);

// One character typed into the message area as the renderer types it: converted to code
// page 932 and drawn into its cell.
void BM_TypeCharacter(benchmark::State& state) {
  Surface text(kTextWidth, kTextHeight, kWhite);
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(kTextPixels);
  text.SetFont(font);
  const QByteArray character = ToCp932(QStringLiteral("時"));
  int cell = 0;
  for (auto _ : state) {
    GdiRect box{(cell++ % kCellsPerLine) * kCellWidth, 0, kTextWidth, kTextHeight};
    QRect painted;
    DrawTextA(text.hDC(), character.constData(), -1, &box, 0, &painted);
    benchmark::DoNotOptimize(painted);
  }
}
BENCHMARK(BM_TypeCharacter);

}  // namespace

// The text needs the application's fonts.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
