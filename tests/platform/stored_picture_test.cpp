// Pictures stored with the windows, held as indices into their colours: drawn, at the
// window's own size and scaled, they give exactly the pixels of the decoded picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>

#include "Assets.h"
#include "ColourTable.h"
#include "StoredPicture.h"

namespace {

// The picture drawn at (1, 1) over a red ground, at its size times scale, the way the
// windows draw theirs.
QImage Drawn(const QImage& picture, qreal scale) {
  const QSizeF size = QSizeF(picture.size()) * scale;
  QImage ground((size + QSizeF(2, 2)).toSize(), QImage::Format_ARGB32_Premultiplied);
  ground.fill(Qt::red);
  QPainter painter(&ground);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(QPointF(1, 1), size), picture, QRectF(picture.rect()));
  return ground;
}

void ExpectDrawnAlike(const QImage& decoded, const QImage& held) {
  for (const qreal scale : {1.0, 1.5, 2.0}) {
    EXPECT_EQ(Drawn(held, scale), Drawn(decoded, scale)) << "at scale " << scale;
  }
}

// A picture of `colours` colours over and over, each with an alpha of its own in an ARGB32
// picture, and with the given unused top byte in the pixels of an RGB32 one.
QImage Stripes(int colours, QImage::Format format, int topByte = 0xff) {
  QImage picture(37, 23, format);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const int n = (x + y * picture.width()) % colours;
      const QRgb colour = qRgba(n * 7 % 256, n / 256 * 100, n % 256,
                                format == QImage::Format_ARGB32 ? n * 31 % 256 : 0xff);
      picture.setPixel(x, y, colour);
    }
  }
  if (format == QImage::Format_RGB32 && topByte != 0xff) {
    for (int y = 0; y < picture.height(); ++y) {
      auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x)
        pixels[x] = (pixels[x] & 0xffffff) | (topByte << 24);
    }
  }
  return picture;
}

}  // namespace

TEST(ColourTable, FewColoursAreHeldAsIndicesAndDrawnAlike) {
  struct Case {
    const char* what;
    QImage picture;
  };
  const Case cases[] = {
      {"one colour", Stripes(1, QImage::Format_RGB32)},
      {"256 colours", Stripes(256, QImage::Format_RGB32)},
      {"colours with alpha", Stripes(200, QImage::Format_ARGB32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<QImage> held = WithColourTable(c.picture);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->format(), QImage::Format_Indexed8);
    ExpectDrawnAlike(c.picture, *held);
  }
}

TEST(ColourTable, MoreThan256ColoursAndPixelsATableWouldChangeHaveNoTable) {
  for (const QImage& picture :
       {Stripes(257, QImage::Format_RGB32),
        // Qt copies such pixels as they are, top byte and all.
        Stripes(90, QImage::Format_RGB32, 0x12),
        Stripes(2, QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied)}) {
    EXPECT_FALSE(WithColourTable(picture));
  }
}

// Nothing of the pictures only the settings dialog and the profile show is read at start:
// they come when one of those windows first needs them. (Before the test below, which
// needs them.)
TEST(StoredPicture, TheDialogsPicturesComeOnlyWhenADialogNeedsThem) {
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/title.gif")));
  EXPECT_FALSE(QFile::exists(QStringLiteral(":/settings.gif")));
  InitDialogAssets();
  InitDialogAssets();
  for (const char* path :
       {":/settings.gif", ":/settings16.bmp", ":/settings32.bmp", ":/profile.gif"}) {
    EXPECT_FALSE(QPixmap(QString::fromLatin1(path)).isNull()) << path;
  }
}

TEST(StoredPicture, TheWindowsArtworkTakesAQuarterOfItsBytesAndLooksTheSame) {
  InitDialogAssets();
  for (const char* path : {":/title.gif", ":/button.gif", ":/settings.gif", ":/profile.gif"}) {
    SCOPED_TRACE(path);
    const QImage decoded = QPixmap(QString::fromLatin1(path)).toImage();
    const QImage held = LoadStoredPicture(QString::fromLatin1(path));
    ASSERT_FALSE(decoded.isNull());
    // Each row of indices is padded to a multiple of four bytes.
    EXPECT_LE(held.sizeInBytes(), decoded.sizeInBytes() / 4 + 3 * held.height());
    ExpectDrawnAlike(decoded, held);
  }
  EXPECT_TRUE(LoadStoredPicture(QStringLiteral(":/no such picture")).isNull());
}

TEST(StoredPicture, WindowsOverTheSamePictureShareIt) {
  const QString path = QStringLiteral(":/title.gif");
  const QImage title = LoadStoredPicture(path);
  const QImage chapterList = LoadStoredPicture(path);
  EXPECT_EQ(chapterList.constBits(), title.constBits());
}

// The windows' icons and the balloon tail keep their soft or hard edges as BMP files with
// alpha, which Qt reads itself: no picture the windows carry needs the PNG library.
TEST(StoredPicture, TheWindowsCarryNoPictureThatNeedsALibraryOfItsOwn) {
  const QStringList carried = QDir(QStringLiteral(":/")).entryList(QDir::Files);
  ASSERT_FALSE(carried.isEmpty());
  for (const QString& name : carried) {
    SCOPED_TRACE(name.toStdString());
    QFile file(QStringLiteral(":/") + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray start = file.read(4);
    EXPECT_TRUE(start.startsWith("GIF8") || start.startsWith("BM")) << start.toHex().constData();
  }
  const QImage icon(QStringLiteral(":/app32.bmp"));
  ASSERT_EQ(icon.format(), QImage::Format_ARGB32);
  bool softEdge = false;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      const int alpha = qAlpha(icon.pixel(x, y));
      softEdge = softEdge || (alpha > 0 && alpha < 255);
    }
  }
  EXPECT_TRUE(softEdge) << "the icon's edge lost its alpha";
}

// Drawn where a window repaints, in part or whole, at its size or stretched, a picture
// held in its colour table gives the pixels its decoded picture gives there.
TEST(StoredPicture, DrawnInPartOrStretchedItGivesThePixelsOfTheDecodedPicture) {
  const QString path = QStringLiteral(":/title.gif");
  const QImage decoded = QPixmap(path).toImage();
  const QImage held = LoadStoredPicture(path);
  ASSERT_EQ(held.format(), QImage::Format_Indexed8);
  for (const qreal scale : {1.0, 1.5}) {
    for (const QRect area :
         {QRect(0, 0, 300, 300), QRect(117, 139, 67, 28), QRect(290, 290, 40, 40)}) {
      QImage expected(QSize(450, 450), QImage::Format_RGB32);
      expected.fill(Qt::red);
      QImage drawn = expected;
      {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(area);
        painter.drawImage(QRectF(QPointF(), QSizeF(decoded.size()) * scale), decoded,
                          QRectF(decoded.rect()));
      }
      {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(area);
        DrawStoredPicture(painter, held, scale, area);
      }
      EXPECT_EQ(drawn, expected) << "scale " << scale << ", area at " << area.x() << ", "
                                 << area.y();
    }
  }
}
