#include "StoredPicture.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include "ColourTable.h"

QImage ReadStoredImage(const QString& path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

QImage LoadStoredPicture(const QString& path) {
  // Windows open one another over the same picture (the title's artwork behind the chapter
  // list): while one holds a picture, the others share it. A picture that no window holds
  // any more is let go at the next load.
  static QHash<QString, QImage> held;
  held.removeIf([](const auto& entry) { return entry.value().isDetached(); });
  const auto found = held.constFind(path);
  if (found != held.constEnd()) return *found;
  const QImage decoded = ReadStoredImage(path);
  const QImage picture = WithColourTable(decoded).value_or(decoded);
  if (!picture.isNull()) held.insert(path, picture);
  return picture;
}

namespace {

// The 32-bit pixels of part of a picture held in its colour table.
QImage PixelsOf(const QImage& picture, const QRect& part) {
  QImage pixels(part.size(),
                picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QList<QRgb> table = picture.colorTable();
  for (int y = 0; y < part.height(); ++y) {
    const uchar* indices = picture.constScanLine(part.top() + y) + part.left();
    auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < part.width(); ++x) row[x] = table[indices[x]];
  }
  return pixels;
}

}  // namespace

void DrawStoredPicture(QPainter& painter, const QImage& picture, qreal scale, const QRect& area) {
  if (picture.isNull()) return;
  if (picture.format() != QImage::Format_Indexed8) {
    if (scale == 1) {
      painter.drawImage(0, 0, picture);
      return;
    }
    painter.drawImage(QRectF(QPointF(), QSizeF(picture.size()) * scale), picture,
                      QRectF(picture.rect()));
    return;
  }
  if (scale == 1) {
    const QRect part = area & picture.rect();
    if (!part.isEmpty()) painter.drawImage(part.topLeft(), PixelsOf(picture, part));
    return;
  }
  // Stretched smoothly, each pixel drawn depends on its neighbours: the whole picture.
  painter.drawImage(QRectF(QPointF(), QSizeF(picture.size()) * scale),
                    PixelsOf(picture, picture.rect()), QRectF(picture.rect()));
}
