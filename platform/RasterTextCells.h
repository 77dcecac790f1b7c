#pragma once

// Text drawn onto a ground of one colour, where nothing clips it, leaves the same pixels
// every time for the same text, font, colour and ground: the message area is cleared for
// every message and the same few hundred characters are typed into it again and again.
// Those pixels are kept once drawn and copied rather than drawn anew.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "ColourTable.h"

namespace raster {

// The pixels a text changed, from the top left of the part of the bitmap its ink may
// reach, as indices into a table of the colours they hold.
struct DrawnCell {
  QRect changed;
  // Text of one colour on a ground of another leaves blends of the two, the same few
  // hundred at most in every cell: the cells of one colour on one ground share one table.
  std::shared_ptr<const ColourIndex> colours;
  QByteArray indices;  // a byte a pixel of changed, row by row
};

// The colour of every pixel of area of image, when they are all of one; nothing otherwise.
std::optional<QRgb> GroundOf(const QImage& image, const QRect& area);

// The pixels of changed in image, as a cell whose changed part starts at origin, their
// colours added to the table; nothing when the table cannot hold them all.
std::optional<DrawnCell> CellOf(const QImage& image, const QRect& changed, QPoint origin,
                                std::shared_ptr<ColourIndex> colours);

// Copies cell into image with its origin at origin; answers the pixels it changed.
QRect PutCell(QImage& image, const DrawnCell& cell, QPoint origin);

class DrawnCells {
 public:
  const DrawnCell* Find(const QString& text, QRgb colour, QRgb ground) const;
  // Keeps the pixels of changed in image, which text in colour on ground has just changed,
  // as the text's cell, whose changed part starts at origin; keeps nothing when they hold
  // more colours than a byte can tell apart.
  void Keep(const QString& text, QRgb colour, QRgb ground, const QImage& image,
            const QRect& changed, QPoint origin);
  void Clear();
  // The bytes the cells' pixels and colour tables take.
  qsizetype PixelBytes() const;

  // More cells than a chapter types characters; past it the cells start afresh, so that
  // memory stays bounded (a few hundred bytes a cell) whatever is drawn.
  static constexpr qsizetype kMostCells = 512;

 private:
  struct Key {
    QString text;
    QRgb colour;
    QRgb ground;
    friend bool operator==(const Key&, const Key&) = default;
    friend size_t qHash(const Key& key, size_t seed) {
      return qHashMulti(seed, key.text, key.colour, key.ground);
    }
  };
  QHash<Key, DrawnCell> cells_;
  // The table shared by the cells of each colour on each ground.
  QHash<std::pair<QRgb, QRgb>, std::shared_ptr<ColourIndex>> colours_;
};

}  // namespace raster
