/*
 * Prepares the stage and story pictures for fuzzing and puts the shared game state back to a known
 * start. The first call of TheStage starts the program, writes the pictures and only then builds
 * the surfaces; later calls answer the same ones. The key band in the pictures and the KeyColor
 * set on a reset must stay the same colour.
 */
#include "FuzzStage.h"

#include <QBuffer>

#include "DataPaths.h"
#include "FuzzSupport.h"
#include "GameState.h"
#include "RuntimeError.h"

namespace {

constexpr int16_t kInstantMessages = 3;

QByteArray Bitmap(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  // A band of the colour key, so that keyed drawing has something to leave out.
  for (int y = 0; y < height / 4; ++y) {
    // With integer division a picture 40 high gets key rows 0 to 9, one 400 high rows 0 to 99.
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(255, 0, 128));
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

}  // namespace

FuzzStage& TheStage() {
  static FuzzStage* stage = [] {
    StartHeadlessProgram();
    MakeFuzzStoryFolder();
    return new FuzzStage;
  }();
  return *stage;
}

void TryStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const RuntimeError&) {
  }
}

QString MakeFuzzStoryFolder() {
  const struct {
    const char* name;
    int width, height;
    QRgb colour;
  } pictures[] = {
      {"img/back01", 600, 400, qRgb(0, 0, 200)},   {"img/back02", 60, 40, qRgb(0, 200, 0)},
      {"img/cibent01", 600, 400, qRgb(200, 0, 0)}, {"img/qa01", 200, 400, qRgb(9, 9, 9)},
      {"img/qa02", 20, 40, qRgb(90, 9, 9)},        {"img/qb00", 200, 400, qRgb(9, 90, 9)},
      {"img/qc00", 20, 40, qRgb(9, 9, 90)},
  };
  for (const auto& picture : pictures) {
    WriteScratchFile(QStringLiteral("story/") + QLatin1String(picture.name),
                     Bitmap(picture.width, picture.height, picture.colour));
  }
  const QString folder = ScratchFolder() + QStringLiteral("/story");
  SetStoryFolder(folder);
  return folder;
}

void ResetGameForFuzzing() {
  // The whole state is replaced first; done later, this would wipe the fields set below.
  Game() = GameState{};
  Game().KeyColor = Rgb(255, 0, 128);
  Game().MsgSpeed = kInstantMessages;
  Game().SoundUse = 0;
  Game().CharaName = QStringLiteral("ユウ");
}
