// A text surface held at the display's resolution: same size, more pixels, the text drawn
// since the last clear drawn again when the resolution changes.
#include <gtest/gtest.h>

#include <QFont>

#include "Application.h"
#include "Cp932.h"
#include "Surface.h"

namespace {

constexpr ColorRef kPaper = Rgb(255, 255, 255);
constexpr ColorRef kInk = Rgb(64, 64, 64);

// The box (left, top, right, bottom) of the pixels other than the paper, in pixels of the
// design; an empty box when there is none.
QRect InkBox(const Surface& surface) {
  const QImage& image = surface.Image();
  const qreal ratio = image.devicePixelRatio();
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) != (ToQRgb(kPaper) & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
    }
  }
  if (box.isNull()) return box;
  return QRect(QPoint(qFloor(box.left() / ratio), qFloor(box.top() / ratio)),
               QPoint(qFloor(box.right() / ratio), qFloor(box.bottom() / ratio)));
}

void Type(Surface& surface, const QString& character, int left, int top) {
  const QByteArray bytes = ToCp932(character);
  GdiRect cell{left, top, 561, 81};
  DrawTextA(surface.hDC(), bytes.constData(), -1, &cell, 0);
}

}  // namespace

TEST(SurfaceResolution, TextDrawnBeforeAndAfterAChangeStandsInTheSameCells) {
  for (const qreal ratio : {2.0, 1.5, 3.0}) {
    SCOPED_TRACE(ratio);
    Surface surface(569, 81, kPaper);
    surface.SetFont(DesignFont(kGothicFont, 12));
    surface.SetForeColor(kInk);
    Type(surface, QStringLiteral("あ"), 0, 0);
    Type(surface, QStringLiteral("い"), 16, 18);
    const QRect atOne = InkBox(surface);
    surface.SetPixelRatio(ratio);
    EXPECT_EQ(surface.Width(), 569);
    EXPECT_EQ(surface.Height(), 81);
    EXPECT_EQ(surface.Image().width(), qRound(569 * ratio));
    // Drawn again at the new resolution: within a pixel of where it stood.
    const QRect again = InkBox(surface);
    EXPECT_LE(std::abs(again.left() - atOne.left()), 1);
    EXPECT_LE(std::abs(again.bottom() - atOne.bottom()), 1);
    EXPECT_LE(std::abs(again.right() - atOne.right()), 1);
    // Text drawn now lands on the same grid.
    Type(surface, QStringLiteral("う"), 32, 36);
    EXPECT_GE(InkBox(surface).bottom(), 36 + 8);
    EXPECT_LT(InkBox(surface).right(), 48);
  }
}

TEST(SurfaceResolution, AClearForgetsTheTextAndTheColoursStay) {
  Surface surface(569, 81, kPaper);
  surface.SetFont(DesignFont(kGothicFont, 12));
  surface.SetForeColor(kInk);
  Type(surface, QStringLiteral("あ"), 0, 0);
  surface.Cls();
  surface.SetPixelRatio(2);
  EXPECT_TRUE(InkBox(surface).isNull()) << "text from before the clear came back";
  EXPECT_EQ(surface.ForeColor(), kInk);
  Type(surface, QStringLiteral("あ"), 0, 0);
  bool inkColour = false;
  const QImage& image = surface.Image();
  for (int y = 0; y < image.height() && !inkColour; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (ToQRgb(kInk) & 0xFFFFFF)) inkColour = true;
    }
  }
  EXPECT_TRUE(inkColour) << "the text colour was lost";
}

// Read-on messages are typed over one another without a clear, for as long as a chapter
// lasts: what is kept to draw them again stays bounded, and drawn again at one pixel per
// pixel it gives back exactly the pixels first drawn.
TEST(SurfaceResolution, TextOverdrawnForAWholeChapterIsKeptBoundedAndComesBackExactly) {
  Surface surface(569, 81, kPaper);
  surface.SetFont(DesignFont(kGothicFont, 12));
  const QString message = QStringLiteral("坂道は傾いた陽に赤く染まっていた。ＡＢ12");
  constexpr int kMessages = 300;
  for (int m = 0; m < kMessages; ++m) {
    // Now and then in another colour, so that the order the texts are drawn in shows.
    surface.SetForeColor(m % 7 == 0 ? Rgb(200, 30, 30) : kInk);
    for (int k = 0; k < message.size(); ++k) {
      Type(surface, message.mid((k + m) % message.size(), 1), 16 * k, 18 * (m % 5));
    }
    EXPECT_LE(surface.TextLog().TextsKept(), DrawnTextLog::kMostTexts);
  }
  EXPECT_TRUE(surface.TextLog().HasGround());
  const QImage typed = surface.Image().copy();
  surface.SetPixelRatio(2);
  EXPECT_FALSE(InkBox(surface).isNull());
  surface.SetPixelRatio(1);
  EXPECT_EQ(surface.Image(), typed) << "drawn again, the text is not what was typed";
  surface.Cls();
  EXPECT_EQ(surface.TextLog().TextsKept(), 0u);
  EXPECT_FALSE(surface.TextLog().HasGround());
}
