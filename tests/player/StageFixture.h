/*
 * Builds the images, story folder and surfaces that stage tests draw with. StoryFixture points the
 * program's story folder at a directory of its own for as long as it lives, so pictures must be
 * written through it before a script line loads them. StageSurfaces resets the shared game state
 * when constructed, so a test's own settings have to come after it.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <array>
#include <memory>

#include "DataPaths.h"
#include "GameState.h"
#include "StageCompositor.h"
#include "Surface.h"
#include "TestSupport.h"

constexpr QRgb kKey = qRgb(255, 0, 128);

// A picture of one colour.
inline QImage Solid(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A picture whose columns from splitX on are a second colour.
inline QImage Split(int width, int height, QRgb left, QRgb right, int splitX) {
  QImage image = Solid(width, height, left);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Columns count from 0: with width 4 and splitX 1, column 0 stays left and 1 to 3 turn right.
    // A negative splitX would write before the row.
    for (int x = splitX; x < width; ++x) line[x] = right;
  }
  return image;
}

// A story folder of its own, with pictures written under img/ without an extension.
class StoryFixture {
 public:
  StoryFixture() { SetStoryFolder(dir_.Path()); }
  ~StoryFixture() { SetStoryFolder(QString()); }

  void Picture(const QString& name, const QImage& image, const char* format = "BMP") const {
    const QString path = dir_.Path(QStringLiteral("img/") + name);
    dir_.Write(QStringLiteral("img/") + name, {});
    // The format is passed explicitly because the name has no extension for Qt to infer it from.
    if (!image.save(path, format)) qFatal("cannot write %s", qPrintable(path));
  }
  void File(const QString& relative, const QByteArray& bytes) const { dir_.Write(relative, bytes); }
  QString Path(const QString& relative = {}) const { return dir_.Path(relative); }

 private:
  FixtureDir dir_;
};

// The game window's stage surfaces, without the window.
struct StageSurfaces {
  Surface main{600, 396, Rgb(0, 0, 0)};
  Surface back{600, 400, Rgb(0, 0, 0)};
  Surface work{600, 400, Rgb(0, 0, 0)};
  Surface view{600, 400, Rgb(255, 255, 255)};
  std::array<std::unique_ptr<Surface>, 23> chara;
  int16_t cgTransparent = 0;
  // Declared last because members initialise in order; the chara pointers are still null here and
  // are filled in the constructor body.
  Stage stage{main, back, work, view, chara, cgTransparent};

  StageSurfaces() {
    for (auto& surface : chara) surface = std::make_unique<Surface>(200, 400, Rgb(255, 255, 255));
    Game() = GameState{};
    Game().KeyColor = Rgb(255, 0, 128);
  }

  QRgb At(int x, int y) const { return main.Image().pixel(x, y); }
};
