#include "RasterText.h"

#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace raster {

namespace {

// Ink may reach a little past the glyphs' outlines, where antialiasing and the filter of
// subpixel rendering spread it.
constexpr int kInkOverhang = 2;
// drawText lays out a text that is not wrapped on a line as wide as this.
constexpr qreal kUnwrappedLineWidth = 0x01000000;

bool LaysOutOnOneLine(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    switch (c.category()) {
      case QChar::Other_Control:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        return false;
      default:
        break;
    }
  }
  return true;
}

LaidOutText LayOut(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  // Kept through endLayout, so that glyphRuns does not shape the text a second time.
  layout.setCacheEnabled(true);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(kUnwrappedLineWidth);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  LaidOutText laid;
  laid.runs = layout.glyphRuns();
  const QRectF extent(0, 0, line.naturalTextWidth(), line.height());
  laid.extentHeight = extent.toAlignedRect().height();
  laid.height = line.ascent() + line.descent();
  QRectF ink = extent;
  for (const QGlyphRun& run : laid.runs) ink |= run.boundingRect();
  laid.reach =
      ink.toAlignedRect().adjusted(-kInkOverhang, -kInkOverhang, kInkOverhang, kInkOverhang);
  return laid;
}

// The line's height in whole pixels, rounded up by hand: characters are first laid out here
// from the first message on, and libm's ceil would bring into memory a part of libm that
// nothing else needs by then (64 KB with the kernel's fault-around).
int LineHeightOf(const QRawFont& font) {
  const qreal height = font.ascent() + font.descent();
  const int whole = static_cast<int>(height);
  return whole < height ? whole + 1 : whole;
}

// Where the ink of any glyph of font may fall around a text laid out in it from the origin,
// from the box the font's header gives for all its outlines, scaled to its size and placed
// on the baseline; null for a font that does not tell it that way: one with pictures of its
// own for some sizes, or one slanted or stretched as it is drawn. Hinting moves an outline
// by less than a pixel, antialiasing spreads it by one more, and a bold drawn from a
// regular face grows by a twenty-fourth of the size.
QRect InkBoundOf(const QRawFont& font, const QFont& drawnIn) {
  if (!font.isValid() || drawnIn.italic() ||
      (drawnIn.stretch() != QFont::AnyStretch && drawnIn.stretch() != QFont::Unstretched)) {
    return QRect();
  }
  for (const char* pictures : {"EBDT", "CBDT", "sbix", "bdat"}) {
    if (!font.fontTable(pictures).isEmpty()) return QRect();
  }
  // The header's outline box, in the units of the font's design square.
  constexpr qsizetype kBoxOffset = 36;
  const QByteArray header = font.fontTable("head");
  if (header.size() < kBoxOffset + 8 || font.unitsPerEm() <= 0) return QRect();
  const auto unit = [&header](qsizetype at) {
    return static_cast<int16_t>((static_cast<uchar>(header[at]) << 8) |
                                static_cast<uchar>(header[at + 1]));
  };
  const qreal scale = font.pixelSize() / font.unitsPerEm();
  const qreal baseline = font.ascent();
  const QRectF outlines(
      QPointF(unit(kBoxOffset) * scale, baseline - unit(kBoxOffset + 6) * scale),
      QPointF(unit(kBoxOffset + 4) * scale, baseline - unit(kBoxOffset + 2) * scale));
  if (!outlines.isValid()) return QRect();
  const int spread = kInkOverhang + static_cast<int>(font.pixelSize() / 24) + 1;
  return outlines.toAlignedRect().adjusted(-spread, -spread, spread, spread);
}

// A character of the font's own, laid out alone, is that glyph on the baseline at the
// origin, and its extent the line's height: found without shaping, which is most of what
// laying out a character the first time costs, and without the glyph's own measures, which
// FreeType would load apart from the glyph it draws. Nothing for any other text, which is
// shaped as drawText shapes it.
std::optional<LaidOutText> LaidOutAlone(const QString& text, const QRawFont& font,
                                        const QRect& inkBound) {
  if (text.size() != 1 || text.front().isSurrogate() || inkBound.isNull()) return std::nullopt;
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  if (glyphs.size() != 1 || glyphs.front() == 0) return std::nullopt;
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(glyphs);
  run.setPositions({QPointF(0, font.ascent())});
  run.setBoundingRect(inkBound);
  LaidOutText laid;
  laid.runs = {run};
  laid.extentHeight = LineHeightOf(font);
  laid.height = font.ascent() + font.descent();
  laid.reach = inkBound;
  return laid;
}

// A rectangle of the design in the image's own pixels, and back, rounded outwards.
QRect ImagePixels(const QRect& design, qreal ratio) {
  if (ratio == 1) return design;
  const int left = static_cast<int>(std::floor(design.left() * ratio));
  const int top = static_cast<int>(std::floor(design.top() * ratio));
  const int right = static_cast<int>(std::ceil((design.right() + 1) * ratio));
  const int bottom = static_cast<int>(std::ceil((design.bottom() + 1) * ratio));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect DesignPixels(const QRect& pixels, qreal ratio) {
  if (ratio == 1 || pixels.isEmpty()) return pixels;
  const int left = static_cast<int>(std::floor(pixels.left() / ratio));
  const int top = static_cast<int>(std::floor(pixels.top() / ratio));
  const int right = static_cast<int>(std::ceil((pixels.right() + 1) / ratio));
  const int bottom = static_cast<int>(std::ceil((pixels.bottom() + 1) / ratio));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Where the pixels of area in before and after differ, those of after found at area moved
// by offset, as a rectangle in after's pixels.
QRect ChangedPixels(const QImage& before, const QImage& after, const QRect& area,
                    const QPoint& offset) {
  const QRect moved = area.translated(offset);
  int left = area.width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < area.height(); ++y) {
    const QRgb* was = ColourRow(before, area.top() + y) + area.left();
    const QRgb* now = ColourRow(after, moved.top() + y) + moved.left();
    for (int x = 0; x < area.width(); ++x) {
      if (was[x] == now[x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      if (top < 0) top = y;
      bottom = y;
    }
  }
  if (top < 0) return QRect();
  return QRect(QPoint(left, top), QPoint(right, bottom)).translated(moved.topLeft());
}

}  // namespace

QPainter* TextScratch::PainterFor(const QImage& image) {
  if (image.format() != QImage::Format_RGB32 || image.devicePixelRatio() != 1) return nullptr;
  if (pixels_.isNull()) {
    pixels_ = QImage(kSize, kSize, QImage::Format_RGB32);
    if (pixels_.isNull()) return nullptr;
  }
  if (pixels_.dotsPerMeterX() != image.dotsPerMeterX() ||
      pixels_.dotsPerMeterY() != image.dotsPerMeterY()) {
    painter_.end();
    pixels_.setDotsPerMeterX(image.dotsPerMeterX());
    pixels_.setDotsPerMeterY(image.dotsPerMeterY());
  }
  if (!painter_.isActive()) {
    if (!painter_.begin(&pixels_)) return nullptr;
    coloured_ = false;
  }
  return &painter_;
}

bool TextScratch::Draw(QImage& image, const QRect& area, const QRect& clip, QRgb colour,
                       const QList<QGlyphRun>& runs, QPoint origin, QRect* changed) {
  if (area.width() > kSize || area.height() > kSize) return false;
  *changed = QRect();
  if (area.isEmpty()) return true;
  const size_t rowBytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
  for (int y = 0; y < area.height(); ++y) {
    std::memcpy(ColourRow(pixels_, y),
                ColourRow(std::as_const(image), area.top() + y) + area.left(), rowBytes);
  }
  const QPoint offset = -area.topLeft();
  painter_.setClipRect(clip.translated(offset) & QRect(QPoint(0, 0), area.size()));
  if (!coloured_ || colour != colour_) {
    painter_.setPen(QColor::fromRgb(colour));
    colour_ = colour;
    coloured_ = true;
  }
  for (const QGlyphRun& run : runs) painter_.drawGlyphRun(origin + offset, run);
  const QRect inScratch = ChangedPixels(std::as_const(image), pixels_, area, offset);
  if (inScratch.isEmpty()) return true;
  const size_t changedBytes = static_cast<size_t>(inScratch.width()) * sizeof(QRgb);
  for (int y = inScratch.top(); y <= inScratch.bottom(); ++y) {
    std::memcpy(ColourRow(image, area.top() + y) + area.left() + inScratch.left(),
                ColourRow(std::as_const(pixels_), y) + inScratch.left(), changedBytes);
  }
  *changed = inScratch.translated(area.topLeft());
  return true;
}

void TextFont::Set(const QFont& font) {
  if (font == font_) return;
  font_ = font;
  laidOut_.clear();
  cells_.Clear();
  dpi_ = 0;
}

const LaidOutText* TextFont::LaidOut(const QString& text, QPainter& painter) {
  if (!LaysOutOnOneLine(text)) return nullptr;
  const int dpi = painter.device()->logicalDpiY();
  if (dpi != dpi_ || laidOut_.size() >= kMostTexts) {
    laidOut_.clear();
    if (dpi != dpi_) cells_.Clear();
    dpi_ = dpi;
    // Laid out in the font the painter would draw the text in. The same font each time,
    // so that the font engines it finds for its scripts are found once, not for each text.
    painter.setFont(font_);
    resolved_ = painter.font();
    glyphs_ = QRawFont::fromFont(resolved_);
    inkBound_ = InkBoundOf(glyphs_, resolved_);
  }
  auto found = laidOut_.constFind(text);
  if (found == laidOut_.constEnd()) {
    std::optional<LaidOutText> alone = LaidOutAlone(text, glyphs_, inkBound_);
    found = laidOut_.insert(text, alone ? std::move(*alone) : LayOut(text, resolved_));
  }
  return &found.value();
}

namespace {

// The text drawn through the context's scratch, or copied from the cells it keeps where
// its ground is of one colour and nothing clips it; nothing for a text or a bitmap the
// scratch does not draw (DrawText then draws it with a painter of its own).
std::optional<DrawnText> DrawnThroughScratch(GdiBitmap& bitmap, TextFont& font, QRgb colour,
                                             const QRect& box, const QString& text) {
  QImage& image = bitmap.image;
  TextScratch& scratch = font.Scratch();
  QPainter* scratchPainter = scratch.PainterFor(image);
  if (scratchPainter == nullptr) return std::nullopt;
  const LaidOutText* laid = font.LaidOut(text, *scratchPainter);
  if (laid == nullptr) return std::nullopt;
  const QRect reach = laid->reach.translated(box.topLeft());
  const QRect area = reach & box & image.rect();
  // The box starts where the text does, so it cuts the same from every drawing of the text
  // on its left and top; only where it or the bitmap ends short of the text's reach does
  // it clip what would be kept.
  const bool clippedShort =
      reach.right() > box.right() || reach.bottom() > box.bottom() || area != (reach & box);
  const std::optional<QRgb> ground = clippedShort ? std::nullopt : GroundOf(image, area);
  DrawnText drawn;
  drawn.height = laid->extentHeight;
  if (const DrawnCell* cell = ground ? font.Cells().Find(text, colour, *ground) : nullptr) {
    drawn.changed = PutCell(image, *cell, area.topLeft());
  } else if (scratch.Draw(image, area, box, colour, laid->runs, box.topLeft(), &drawn.changed)) {
    if (ground) font.Cells().Keep(text, colour, *ground, image, drawn.changed, area.topLeft());
  } else {
    return std::nullopt;
  }
  if (!drawn.changed.isEmpty()) bitmap.drawnPixels = image.constBits();
  return drawn;
}

}  // namespace

DrawnText DrawText(GdiBitmap& bitmap, TextFont& font, QRgb colour, const QRect& box,
                   const QString& text) {
  if (std::optional<DrawnText> drawn = DrawnThroughScratch(bitmap, font, colour, box, text)) {
    return *drawn;
  }
  QImage& image = bitmap.image;
  const qreal ratio = image.devicePixelRatio();
  QPainter painter(&image);
  const LaidOutText* laid = font.LaidOut(text, painter);
  const QRect reach = laid != nullptr ? laid->reach.translated(box.topLeft()) & box : box;
  const QRect area = ImagePixels(reach, ratio) & image.rect();
  const QImage before = image.copy(area);
  painter.setClipRect(box);
  painter.setPen(QColor::fromRgb(colour));
  DrawnText drawn;
  if (laid != nullptr) {
    for (const QGlyphRun& run : laid->runs) painter.drawGlyphRun(box.topLeft(), run);
    drawn.height = laid->extentHeight;
  } else {
    painter.setFont(font.Font());
    QRect extent;
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text, &extent);
    drawn.height = extent.height();
  }
  painter.end();
  bitmap.drawnPixels = image.constBits();
  drawn.changed = DesignPixels(
      ChangedPixels(before, image, QRect(QPoint(0, 0), area.size()), area.topLeft()), ratio);
  return drawn;
}

}  // namespace raster
