#pragma once

// Text output into a colour bitmap: a text drawn into the top left of a rectangle, clipped
// to it, as QPainter::drawText draws it. Typing draws the same few hundred characters again
// and again, so a context's font keeps each text it has laid out and draws its glyphs
// without shaping them anew.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QString>

#include "RasterBitmap.h"
#include "RasterTextCells.h"

namespace raster {

// A text laid out on one line from the origin, as drawText lays it out.
struct LaidOutText {
  QList<QGlyphRun> runs;
  int extentHeight = 0;  // the height of the rectangle drawText answers it drew
  QRect reach;           // where its ink may fall, from the origin
  qreal height = 0;      // the line's height as drawText centres it, not rounded
};

// Where a text of a few characters is drawn before its pixels go into a bitmap: a small
// image with a painter kept open on it, so that the painter is set up once rather than
// for every character typed, and no bitmap is ever left with a painter open on it.
class TextScratch {
 public:
  static constexpr int kSize = 64;  // pixels each way: a cell and its ink, with room

  // The painter, for drawing into bitmaps like image; null for one it would not draw into
  // as a painter on the bitmap itself would (another resolution or kind of pixels).
  QPainter* PainterFor(const QImage& image);
  // Draws the runs at origin into area of image, clipped to clip, and answers the pixels
  // that changed; false, drawing nothing, for an area larger than the scratch.
  bool Draw(QImage& image, const QRect& area, const QRect& clip, QRgb colour,
            const QList<QGlyphRun>& runs, QPoint origin, QRect* changed);

 private:
  QImage pixels_;
  QPainter painter_;  // after its image, so that it ends first
  QRgb colour_ = 0;
  bool coloured_ = false;
};

// A context's font and the texts laid out in it.
class TextFont {
 public:
  // A new font forgets the texts laid out in the last one.
  void Set(const QFont& font);
  const QFont& Font() const { return font_; }

  // The text laid out in the font as painter, which paints into the bitmap, resolves it;
  // null for an empty text or one that drawText treats by rules of its own (line breaks,
  // tabs and other control characters), which drawText then draws itself.
  const LaidOutText* LaidOut(const QString& text, QPainter& painter);

  // More texts than the story has characters; past it the layouts start afresh, so that
  // memory stays bounded whatever is drawn.
  static constexpr qsizetype kMostTexts = 1024;

  TextScratch& Scratch() { return scratch_; }
  // The pixels of texts drawn on a ground of one colour, in the font as laid out.
  DrawnCells& Cells() { return cells_; }

 private:
  QFont font_;
  int dpi_ = 0;      // the resolution the texts were laid out at, 0 for none yet
  QFont resolved_;   // font_ as a painter at that resolution draws in it
  QRawFont glyphs_;  // the glyphs of resolved_'s own font
  // Where the ink of any glyph of glyphs_ may fall, from the origin of a text laid out in
  // it; null when the font does not say.
  QRect inkBound_;
  QHash<QString, LaidOutText> laidOut_;
  DrawnCells cells_;
  TextScratch scratch_;
};

struct DrawnText {
  int height = 0;  // the height of the rectangle drawText answers it drew
  QRect changed;   // the pixels the drawing changed, in pixels of the design
};

// Draws text into box of the colour bitmap in font and colour, left and top aligned and
// clipped to box, leaving the pixels around the glyphs as they were.
DrawnText DrawText(GdiBitmap& bitmap, TextFont& font, QRgb colour, const QRect& box,
                   const QString& text);

}  // namespace raster
