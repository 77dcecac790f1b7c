// The stage's raster work: a plain 600 x 400 copy, the same block through the colour key,
// and a mirrored 200 x 400 sprite. The keyed block may cost at most 1.5 plain copies (3 on
// a processor without AVX2); BM_KeyedOverPlain and its kin measure both in one run, on the
// pictures the game draws, and report the ratio as a counter.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "Cp932.h"
#include "DrawEffect.h"
#include "GameState.h"
#include "Gdi.h"
#include "PackedPicture.h"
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

// A whole copy into a bitmap of the source's size shares the source's pixels: next to
// nothing, until one of the two is drawn into.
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

const QString kSpriteFile = QStringLiteral(MF_STORY_DIR "/img/qa01");

// A sprite of the story's kind, a byte a pixel, shown as the stage shows a kept sprite:
// drawn from its indexes, and (for comparison) made a colour bitmap first, as it once was.
QImage SpriteOfIndexes() {
  const QImage pixels = KeyedImage(kSlotWidth, kStageHeight);
  QImage indexed(kSlotWidth, kStageHeight, QImage::Format_Indexed8);
  QList<QRgb> table{ToQRgb(kKey)};
  for (int i = 1; i < 256; ++i) table.append(qRgb(i, 255 - i, i / 2));
  indexed.setColorTable(table);
  for (int y = 0; y < kStageHeight; ++y) {
    for (int x = 0; x < kSlotWidth; ++x) {
      const QRgb pixel = pixels.pixel(x, y);
      indexed.scanLine(y)[x] = pixel == ToQRgb(kKey) ? 0 : static_cast<uchar>(1 + pixel % 255);
    }
  }
  return indexed;
}

void BM_MirroredSpriteFromIndexes(benchmark::State& state) {
  Game().KeyColor = kKey;
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  const Picture sprite = Picture::FromIndexed(SpriteOfIndexes());
  for (auto _ : state) {
    DrawTransparent(work.dc(), kSlotWidth, 0, -kSlotWidth, kStageHeight, sprite);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MirroredSpriteFromIndexes);

// A sprite of the story (qa01) shown as the stage shows a kept one, plain and mirrored:
// read to its indexes and kept packed, drawn keyed from what is kept.
void StorySpriteShown(benchmark::State& state, int width) {
  Game().KeyColor = kKey;
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  const Picture sprite = PackedPicture(LoadPictureAsIndexes(kSpriteFile)).Unpack();
  for (auto _ : state) {
    DrawTransparent(work.dc(), kSlotWidth, 0, width, kStageHeight, sprite);
    benchmark::ClobberMemory();
  }
}

void BM_StorySprite(benchmark::State& state) {
  StorySpriteShown(state, kSlotWidth);
}
BENCHMARK(BM_StorySprite);

void BM_MirroredStorySprite(benchmark::State& state) {
  StorySpriteShown(state, -kSlotWidth);
}
BENCHMARK(BM_MirroredStorySprite);

void BM_MirroredSpriteUnpackedFirst(benchmark::State& state) {
  Game().KeyColor = kKey;
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  const QImage indexed = SpriteOfIndexes();
  for (auto _ : state) {
    DrawTransparent(work.dc(), kSlotWidth, 0, -kSlotWidth, kStageHeight,
                    Picture::FromBitmap(CreateBitmapFromImage(indexed)));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MirroredSpriteUnpackedFirst);

// A sprite's first show: its file read and decoded, and its pixels kept packed. GIF files
// are read straight to their indexes; for comparison, read to 32-bit pixels by Qt and
// packed after.

void BM_SpriteFirstReadToIndexes(benchmark::State& state) {
  for (auto _ : state) {
    const PackedPicture packed(LoadPictureAsIndexes(kSpriteFile));
    benchmark::DoNotOptimize(packed.Packed());
  }
}
BENCHMARK(BM_SpriteFirstReadToIndexes);

void BM_SpriteFirstReadByQtAndPacked(benchmark::State& state) {
  for (auto _ : state) {
    const PackedPicture packed(LoadPicture(kSpriteFile));
    benchmark::DoNotOptimize(packed.Packed());
  }
}
BENCHMARK(BM_SpriteFirstReadByQtAndPacked);

// A GIF background's show: its file read and decoded to the pixels the stage copies.
void BM_GifBackgroundRead(benchmark::State& state) {
  const QString path = QStringLiteral(MF_STORY_DIR "/img/back04");
  for (auto _ : state) {
    const Picture background = LoadPicture(path);
    benchmark::DoNotOptimize(background.Bitmap());
  }
}
BENCHMARK(BM_GifBackgroundRead);

// The pictures the keyed 600 x 400 draw is measured on, as the game draws them. Sprites and
// event pictures are read from the story's pictures beside the program (build/img).
enum class KeyedCase {
  // The three sprites of a full stage side by side (qa01, qb01, qc01) in one picture:
  // figures on the key colour, about two pixels in five the key, most of it in large
  // areas, edges between.
  Sprites,
  // The same three sprites as the stage draws them, one into each slot, the middle one
  // mirrored: three draws of 200 x 400.
  Slots,
  // cibent03, the rain laid over the stage: nearly all key, thin streaks across it.
  Rain,
  // cibent04, the lantern frame of 300 x 200 scaled to the stage: scaled by two each way.
  Scaled,
  // The same frame held as the runs of 256 colour indexes, as a sprite is kept: the story
  // draws no such picture scaled, but a sprite of another size than its slot's would be.
  ScaledRuns,
  // Noise, one pixel in three the key at random: no picture of the game looks like it, but
  // it leaves no large area of either kind, the worst case for the draw.
  Noise,
};

QImage StoryImage(const char* name) {
  const QImage image(QCoreApplication::applicationDirPath() + QStringLiteral("/../img/") +
                     QString::fromLatin1(name));
  return image.convertToFormat(QImage::Format_RGB32);
}

constexpr const char* kStageSprites[] = {"qa01", "qb01", "qc01"};

QImage SpritesStage() {
  QImage stage(kStageWidth, kStageHeight, QImage::Format_RGB32);
  QPainter painter(&stage);
  int left = 0;
  for (const char* name : kStageSprites) {
    const QImage sprite = StoryImage(name);
    if (sprite.isNull()) return QImage();
    painter.drawImage(left, 0, sprite);
    left += kSlotWidth;
  }
  return stage;
}

// One DrawTransparent of a case: its picture, where and at what size it is drawn, and
// whether it is drawn from the runs of its colour indexes.
struct KeyedPart {
  QImage picture;
  int x, width, height;
  bool asRuns = false;
};

// The draws of a case; empty where the story's pictures are not beside the program.
std::vector<KeyedPart> DrawsOf(KeyedCase which) {
  std::vector<KeyedPart> parts;
  switch (which) {
    case KeyedCase::Sprites:
      parts.push_back({SpritesStage(), 0, kStageWidth, kStageHeight});
      break;
    case KeyedCase::Slots:
      for (int slot = 0; slot < 3; ++slot) {
        const int width = slot == 1 ? -kSlotWidth : kSlotWidth;
        parts.push_back({StoryImage(kStageSprites[slot]), slot * kSlotWidth, width, kStageHeight});
      }
      break;
    case KeyedCase::Rain:
      parts.push_back({StoryImage("cibent03"), 0, kStageWidth, kStageHeight});
      break;
    case KeyedCase::Scaled:
      parts.push_back({StoryImage("cibent04"), 0, kStageWidth, kStageHeight});
      break;
    case KeyedCase::ScaledRuns:
      parts.push_back({StoryImage("cibent04").convertToFormat(QImage::Format_Indexed8), 0,
                       kStageWidth, kStageHeight, true});
      break;
    case KeyedCase::Noise:
      parts.push_back({KeyedImage(kStageWidth, kStageHeight), 0, kStageWidth, kStageHeight});
      break;
  }
  for (const KeyedPart& part : parts) {
    if (part.picture.isNull()) return {};
  }
  return parts;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The plain copy the keyed draw is set beside: 600 x 400 pixels moved row by row, as the
// copy kernel moves them for every copy that is not a whole one (a whole copy shares the
// source's pixels instead and costs next to nothing).
void CopyEveryPixel(QImage& to, const QImage& from) {
  const size_t rowBytes = static_cast<size_t>(from.bytesPerLine());
  for (int y = 0; y < from.height(); ++y)
    std::memcpy(to.scanLine(y), from.constScanLine(y), rowBytes);
}

// Where the keyed draw meets the destination: a bitmap with pixels of its own (work after
// any draw into it), or one that has just been copied whole from the background, as work
// is when the stage lays an event picture over the background.
enum class Work { OwnPixels, AfterWholeCopy };

// Both are timed one after the other in each iteration, so that load on the machine hits
// both alike. The ratio is that of the two medians, which a few iterations cut short by
// other programs do not move. Measured with the rows the processor is given (AVX2 where it
// has it) and with the SSE2 baseline every x86-64 processor has.
void KeyedOverPlain(benchmark::State& state, raster::VectorSet set, KeyedCase which,
                    Work meets = Work::OwnPixels) {
  using Clock = std::chrono::steady_clock;
  if (!raster::ChooseVectorSet(set)) {
    state.SkipWithError("this processor has no AVX2");
    return;
  }
  const std::vector<KeyedPart> draws = DrawsOf(which);
  if (draws.empty()) {
    state.SkipWithError("the story's pictures are not beside the program (build/img)");
    return;
  }
  Game().KeyColor = kKey;
  Stage back(KeyedImage(kStageWidth, kStageHeight));
  Stage work(KeyedImage(kStageWidth, kStageHeight));
  std::vector<Picture> pictures;
  for (const KeyedPart& part : draws) {
    pictures.push_back(part.asRuns ? Picture::FromIndexed(part.picture)
                                   : Picture::FromBitmap(CreateBitmapFromImage(part.picture)));
  }
  const QImage backPixels = KeyedImage(kStageWidth, kStageHeight);
  QImage copy = KeyedImage(kStageWidth, kStageHeight);
  std::vector<double> plain, keyed;
  for (auto _ : state) {
    const auto start = Clock::now();
    CopyEveryPixel(copy, backPixels);
    benchmark::ClobberMemory();
    const auto copied = Clock::now();
    if (meets == Work::AfterWholeCopy) {
      BitBlt(work.dc(), 0, 0, kStageWidth, kStageHeight, back.dc(), 0, 0, SRCCOPY);
    }
    for (size_t i = 0; i < draws.size(); ++i) {
      DrawTransparent(work.dc(), draws[i].x, 0, draws[i].width, draws[i].height, pictures[i]);
    }
    benchmark::ClobberMemory();
    const auto drawn = Clock::now();
    plain.push_back(std::chrono::duration<double, std::micro>(copied - start).count());
    keyed.push_back(std::chrono::duration<double, std::micro>(drawn - copied).count());
  }
  const double plainMedian = Median(plain);
  const double keyedMedian = Median(keyed);
  state.counters["plain_us"] = plainMedian;
  state.counters["keyed_us"] = keyedMedian;
  state.counters["keyed_over_plain"] = keyedMedian / std::max(plainMedian, 1e-9);
  raster::ChooseVectorSet(raster::VectorSet::Avx2);
}

void BM_KeyedOverPlain(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2, KeyedCase::Sprites);
}
BENCHMARK(BM_KeyedOverPlain);

void BM_KeyedOverPlainBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline, KeyedCase::Sprites);
}
BENCHMARK(BM_KeyedOverPlainBaseline);

// The whole copy and the draw together: work, drawn on before, takes the background into
// the pixels it has (shared, the draw would take a fresh block of 960 KB from the system).
void BM_KeyedAfterWholeCopy(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2, KeyedCase::Sprites, Work::AfterWholeCopy);
}
BENCHMARK(BM_KeyedAfterWholeCopy);

void BM_KeyedAfterWholeCopyBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline, KeyedCase::Sprites, Work::AfterWholeCopy);
}
BENCHMARK(BM_KeyedAfterWholeCopyBaseline);

void BM_KeyedOverPlainSlots(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2, KeyedCase::Slots);
}
BENCHMARK(BM_KeyedOverPlainSlots);

void BM_KeyedOverPlainSlotsBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline, KeyedCase::Slots);
}
BENCHMARK(BM_KeyedOverPlainSlotsBaseline);

void BM_KeyedOverPlainRain(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2, KeyedCase::Rain);
}
BENCHMARK(BM_KeyedOverPlainRain);

void BM_KeyedOverPlainRainBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline, KeyedCase::Rain);
}
BENCHMARK(BM_KeyedOverPlainRainBaseline);

void BM_KeyedOverPlainScaled(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2, KeyedCase::Scaled);
}
BENCHMARK(BM_KeyedOverPlainScaled);

void BM_KeyedOverPlainScaledBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline, KeyedCase::Scaled);
}
BENCHMARK(BM_KeyedOverPlainScaledBaseline);

void BM_KeyedOverPlainScaledRuns(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2, KeyedCase::ScaledRuns);
}
BENCHMARK(BM_KeyedOverPlainScaledRuns);

void BM_KeyedOverPlainScaledRunsBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline, KeyedCase::ScaledRuns);
}
BENCHMARK(BM_KeyedOverPlainScaledRunsBaseline);

void BM_KeyedOverPlainNoise(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Avx2, KeyedCase::Noise);
}
BENCHMARK(BM_KeyedOverPlainNoise);

void BM_KeyedOverPlainNoiseBaseline(benchmark::State& state) {
  KeyedOverPlain(state, raster::VectorSet::Baseline, KeyedCase::Noise);
}
BENCHMARK(BM_KeyedOverPlainNoiseBaseline);

// The same draw by the sixteen steps of scratch copies, mask, cut and paint, for scale.
void BM_KeyedEventPictureByTheSteps(benchmark::State& state) {
  KeyedEventPicture(state, DrawTransparentByTheSteps);
}
BENCHMARK(BM_KeyedEventPictureByTheSteps);

// The message area's font, as the game window gives it.
void UseMessageFont(Surface& text) {
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(kTextPixels);
  text.SetFont(font);
}

// One character typed into the message area as the renderer types it: converted to code
// page 932 and drawn into its cell.
void BM_TypeCharacter(benchmark::State& state) {
  Surface text(kTextWidth, kTextHeight, kWhite);
  UseMessageFont(text);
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

// A message line typed into the area just cleared, as every message after an advance is:
// the clear and 28 characters, each drawn into its cell.
void BM_TypeLineAfterClear(benchmark::State& state) {
  Surface text(kTextWidth, kTextHeight, kWhite);
  UseMessageFont(text);
  const QString line =
      QStringLiteral("旧市街の坂道は、傾いた陽に赤く染まっていた。……オーバン時計店");
  std::vector<QByteArray> characters;
  for (const QChar c : line) characters.push_back(ToCp932(QString(c)));
  for (auto _ : state) {
    text.Cls();
    int x = 0;
    for (const QByteArray& character : characters) {
      GdiRect box{x, 0, kTextWidth, kTextHeight};
      QRect painted;
      DrawTextA(text.hDC(), character.constData(), -1, &box, 0, &painted);
      benchmark::DoNotOptimize(painted);
      x += kCellWidth;
    }
  }
}
BENCHMARK(BM_TypeLineAfterClear);

// A character the context has not laid out yet, as each new character of a chapter is:
// the kanji of code page 932 in turn, more than the context keeps, so that each is laid
// out anew (Qt keeps the glyphs themselves once drawn).
void BM_TypeNewCharacter(benchmark::State& state) {
  Surface text(kTextWidth, kTextHeight, kWhite);
  UseMessageFont(text);
  std::vector<QByteArray> characters;
  for (int lead = 0x88; lead <= 0x9F; ++lead) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail), '\0'};
      if (trail != 0x7F) characters.emplace_back(pair);
    }
  }
  size_t next = 0;
  for (auto _ : state) {
    const int cell = static_cast<int>(next % kCellsPerLine);
    GdiRect box{cell * kCellWidth, 0, kTextWidth, kTextHeight};
    QRect painted;
    DrawTextA(text.hDC(), characters[next++ % characters.size()].constData(), -1, &box, 0,
              &painted);
    benchmark::DoNotOptimize(painted);
  }
}
BENCHMARK(BM_TypeNewCharacter);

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
