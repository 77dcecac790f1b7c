// Text output: DrawTextA draws a text as QPainter::drawText draws it into the top left of
// its rectangle, pixel for pixel, whichever way it gets there, and tells exactly which
// pixels changed.
#include <gtest/gtest.h>

#include <QPainter>
#include <QSet>
#include <cmath>
#include <cstring>
#include <set>

#include "Cp932.h"
#include "Gdi.h"
#include "PixelGrid.h"
#include "TestSupport.h"

namespace {

constexpr QRgb kPaper = qRgb(255, 255, 255);
constexpr ColorRef kInk = Rgb(64, 64, 64);
constexpr int kAreaWidth = 569;
constexpr int kAreaHeight = 81;

QFont MessageFont(int pixels = 16, bool bold = false) {
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The drawing as the message area's text was first drawn: drawText itself.
int DrawnByDrawText(QImage& image, const QFont& font, const QRect& box, const QString& text,
                    ColorRef colour) {
  QPainter painter(&image);
  painter.setClipRect(box);
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(ToQRgb(colour)));
  QRect drawn;
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text, &drawn);
  return drawn.height();
}

// Every pixel where the two images differ, in pixels of the design of a ratio.
QRect Difference(const QImage& a, const QImage& b, qreal ratio) {
  QRect changed;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    if (std::memcmp(rowA, rowB, static_cast<size_t>(a.bytesPerLine())) == 0) continue;
    for (int x = 0; x < a.width(); ++x) {
      if (rowA[x] != rowB[x]) changed |= QRect(x, y, 1, 1);
    }
  }
  if (changed.isEmpty() || ratio == 1) return changed;
  const auto out = [ratio](int edge, bool up) {
    return static_cast<int>(up ? std::ceil(edge / ratio) : std::floor(edge / ratio));
  };
  return QRect(QPoint(out(changed.left(), false), out(changed.top(), false)),
               QPoint(out(changed.right() + 1, true) - 1, out(changed.bottom() + 1, true) - 1));
}

// A message area at a pixel ratio, on paper with some ink already on it, as a message
// typed over another leaves it.
QImage Paper(qreal ratio) {
  QImage image(qRound(kAreaWidth * ratio), qRound(kAreaHeight * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(kPaper);
  QPainter painter(&image);
  painter.fillRect(QRectF(3.5, 2, 200, 1.5), QColor(Qt::gray));
  return image;
}

// The message area just cleared to one colour, as every message after an advance finds it.
QImage PlainPaper(QRgb colour, int height = kAreaHeight) {
  QImage image(kAreaWidth, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// The characters of the shipped story, and each of its message lines whole.
struct StoryTexts {
  std::set<QString> characters;
  std::set<QString> lines;
};

StoryTexts ReadStory() {
  StoryTexts texts;
  for (const QStringList& parts : StoryMessages(QStringLiteral(MF_STORY_DIR))) {
    for (qsizetype i = 3; i < parts.size(); ++i) {
      if (!parts[i].isEmpty()) texts.lines.insert(parts[i]);
      for (const QChar c : parts[i]) texts.characters.insert(QString(c));
    }
  }
  return texts;
}

class TextOutputTest : public ::testing::Test {
 protected:
  // Draws text at box both ways and requires the same pixels, the same answer, and
  // painted to be exactly the pixels that changed. One context draws every text, so that
  // what it keeps from one drawing to the next is drawn with too.
  void ExpectDrawnAsDrawTextDrawsIt(const QString& text, const GdiRect& box, qreal ratio,
                                    ColorRef colour = kInk) {
    ExpectDrawnAsDrawTextDrawsIt(text, box, Paper(ratio), colour);
  }
  void ExpectDrawnAsDrawTextDrawsIt(const QString& text, const GdiRect& box, const QImage& paper,
                                    ColorRef colour = kInk) {
    const qreal ratio = paper.devicePixelRatio();
    area_.image() = paper;
    SetDcFont(area_.dc(), font_);
    SetTextColor(area_.dc(), colour);
    const QByteArray bytes = ToCp932(text);
    GdiRect rect = box;
    QRect painted;
    const int height = DrawTextA(area_.dc(), bytes.constData(), -1, &rect, 0, &painted);

    QImage expected = paper.copy();
    const QRect qbox(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const int expectedHeight = DrawnByDrawText(expected, font_, qbox, FromCp932(bytes), colour);
    const QString where =
        QStringLiteral("\"%1\" at %2,%3, ratio %4").arg(text).arg(box.left).arg(box.top).arg(ratio);
    ASSERT_EQ(area_.image(), expected) << where.toStdString();
    EXPECT_EQ(height, expectedHeight) << where.toStdString();
    EXPECT_EQ(painted, Difference(paper, expected, ratio)) << where.toStdString();
  }

  QFont font_ = MessageFont();
  Canvas area_{1, 1, 'w'};
};

TEST_F(TextOutputTest, EveryCharacterOfTheStoryIsDrawnAsDrawTextDrawsIt) {
  const StoryTexts story = ReadStory();
  ASSERT_GT(story.characters.size(), 500u);
  // Beside the story's own: what the player's name or an edited script may bring, and
  // the replacements of characters that do not convert.
  std::set<QString> characters = story.characters;
  for (const char* extra : {"A", "g", "&", " ", "?", "ｱ", "　", "―", "─", "\xEF\xBF\xBD"}) {
    characters.insert(QString::fromUtf8(extra));
  }
  // The first cell, a cell inside, the last whole cell and the sliver of the 36th.
  const GdiRect cells[] = {
      {0, 0, 561, 81}, {16, 18, 561, 81}, {544, 54, 561, 81}, {560, 72, 561, 81}};
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    for (const QString& c : characters) {
      for (const GdiRect& cell : cells) ExpectDrawnAsDrawTextDrawsIt(c, cell, ratio);
    }
  }
}

// Every character code page 932 holds, drawn alone: a character the font has a glyph for is
// laid out without shaping, and must stand exactly where shaping would have put it.
TEST_F(TextOutputTest, EveryCharacterOfTheCodePageIsDrawnAsDrawTextDrawsIt) {
  std::set<QString> characters;
  const auto add = [&characters](QByteArray bytes) {
    const QString text = FromCp932(bytes);
    if (text.size() == 1) characters.insert(text);
  };
  for (int single = 0x20; single <= 0xDF; ++single) add(QByteArray(1, static_cast<char>(single)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) add(QByteArray(1, static_cast<char>(lead)) + static_cast<char>(trail));
    }
  }
  ASSERT_GT(characters.size(), 7000u);
  for (const qreal ratio : {1.0, 2.0}) {
    for (const QString& c : characters) {
      ExpectDrawnAsDrawTextDrawsIt(c, {16, 18, 561, 81}, ratio);
      if (HasFailure()) return;
    }
  }
}

TEST_F(TextOutputTest, WholeLinesAndTextsWithRulesOfTheirOwnAreDrawnAsDrawTextDrawsThem) {
  for (const QString& line : ReadStory().lines) {
    for (const qreal ratio : {1.0, 2.0})
      ExpectDrawnAsDrawTextDrawsIt(line, {0, 18, 561, 81}, ratio);
  }
  // Line breaks, tabs and carriage returns, which drawText treats by rules of its own,
  // trailing spaces, and nothing at all.
  for (const char* text : {"A\nB", "A\tB", "A\rB", "AB  ", "あ　", ""}) {
    ExpectDrawnAsDrawTextDrawsIt(QString::fromUtf8(text), {16, 0, 561, 81}, 1);
  }
}

// A character drawn on a ground of one colour where nothing clips it is kept and copied the
// next time; kept or copied, it stands as drawText draws it, again and again, on every
// ground and in every colour, and where the ground is not of one colour or the area clips
// it, it is drawn as drawText draws it there.
TEST_F(TextOutputTest, CharactersDrawnAgainOnAPlainGroundAreDrawnAsDrawTextDrawsThem) {
  std::set<QString> characters = ReadStory().characters;
  characters.insert(QStringLiteral(" "));
  const struct {
    QRgb ground;
    ColorRef ink;
  } grounds[] = {{kPaper, kInk},
                 {qRgb(255, 250, 205), kInk},
                 {qRgb(255, 250, 205), Rgb(200, 0, 0)},
                 {qRgb(0, 0, 0), kWhite}};
  const GdiRect unclipped[] = {{16, 18, 561, 81}, {528, 54, 561, 81}, {0, 0, 561, 81}};
  for (const QString& c : characters) {
    for (const auto& [ground, ink] : grounds) {
      for (const GdiRect& cell : unclipped) {
        ExpectDrawnAsDrawTextDrawsIt(c, cell, PlainPaper(ground), ink);
      }
    }
  }
  // A spot in a cell's reach, and edges that cut the glyphs (on paper that goes on past
  // them), after the cells were kept.
  QImage spotted = PlainPaper(kPaper);
  spotted.setPixel(17, 19, qRgb(250, 250, 250));
  const QImage longer = PlainPaper(kPaper, kAreaHeight + 20);
  for (const QString& c : characters) {
    ExpectDrawnAsDrawTextDrawsIt(c, {16, 18, 561, 81}, spotted);
    ExpectDrawnAsDrawTextDrawsIt(c, {560, 18, 561, 81}, longer);
    ExpectDrawnAsDrawTextDrawsIt(c, {16, 72, 561, 81}, longer);
  }
}

// The layouts a context keeps belong to its font: a new font draws its own glyphs. What
// it keeps for drawing belongs to no colour: a new text colour draws in that colour.
TEST_F(TextOutputTest, ANewFontOrColourDrawsItsOwnGlyphs) {
  ExpectDrawnAsDrawTextDrawsIt(QStringLiteral("あ"), {0, 0, 561, 81}, 1);
  font_ = MessageFont(24, true);
  ExpectDrawnAsDrawTextDrawsIt(QStringLiteral("あ"), {0, 0, 561, 81}, 1);
  font_ = MessageFont(12);
  ExpectDrawnAsDrawTextDrawsIt(QStringLiteral("あ"), {0, 0, 561, 81}, 1);
  for (const ColorRef colour : {Rgb(200, 0, 0), kInk, kWhite}) {
    ExpectDrawnAsDrawTextDrawsIt(QStringLiteral("あ"), {16, 18, 561, 81}, 1, colour);
  }
}

// Text drawn into a bitmap draws on its pixels in place, as any other drawing does, at
// every ratio: a whole copy from it then copies the pixels rather than sharing them, and a
// whole copy into it lands in the pixels it has.
TEST_F(TextOutputTest, ABitmapDrawnOnByTextIsCopiedWholeRatherThanShared) {
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    area_.image() = Paper(ratio);
    EXPECT_FALSE(raster::DrawnOn(*area_.bitmap()));
    SetDcFont(area_.dc(), font_);
    GdiRect box{0, 0, 561, 81};
    QRect painted;
    DrawTextA(area_.dc(), ToCp932(QStringLiteral("あ")).constData(), -1, &box, 0, &painted);
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_TRUE(raster::DrawnOn(*area_.bitmap()));
  }
  area_.image() = Paper(1);
  GdiRect box{0, 0, 561, 81};
  DrawTextA(area_.dc(), ToCp932(QStringLiteral("あ")).constData(), -1, &box, 0);
  const uchar* textPixels = area_.image().constBits();
  Canvas copy(kAreaWidth, kAreaHeight, 'k');
  BitBlt(copy.dc(), 0, 0, kAreaWidth, kAreaHeight, area_.dc(), 0, 0, SRCCOPY);
  EXPECT_NE(copy.image().constBits(), textPixels);
  EXPECT_EQ(copy.image(), area_.image());
  Canvas paper(Paper(1));
  BitBlt(area_.dc(), 0, 0, kAreaWidth, kAreaHeight, paper.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(area_.image().constBits(), textPixels);
  EXPECT_EQ(area_.image(), paper.image());
}

}  // namespace
