#include "KeptCaptionLabel.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyle>

namespace {

// The styles whose item text is the caption drawn in the pen of its colour role and
// nothing more, as an enabled label's is in Qt's own styles.
bool DrawsPlainItemText(const QStyle* style) {
  if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
  return style != nullptr && (style->name().compare(u"fusion", Qt::CaseInsensitive) == 0 ||
                              style->name().compare(u"windows", Qt::CaseInsensitive) == 0);
}

}  // namespace

KeptCaptionLabel::KeptCaptionLabel(QWidget* parent) : QLabel(parent) {
  // Shown as it stands: a caption from a script, the store or the player is never markup.
  setTextFormat(Qt::PlainText);
}

// A label's caption and its picture exclude each other (setting one clears the other), so a
// label with a caption shows no picture, pixmap or movie.
bool KeptCaptionLabel::PaintedAsLaidOut() const {
  constexpr Qt::TextInteractionFlags kTextControl =
      Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
  const bool atTheLeft = alignment() == (Qt::AlignLeft | Qt::AlignTop) ||
                         alignment() == (Qt::AlignLeft | Qt::AlignVCenter);
  return !text().isEmpty() && textFormat() == Qt::PlainText && atTheLeft &&
         frameShape() == QFrame::NoFrame && margin() == 0 && indent() <= 0 && !wordWrap() &&
         (textInteractionFlags() & kTextControl) == 0 && buddy() == nullptr && isEnabled() &&
         layoutDirection() == Qt::LeftToRight && !text().isRightToLeft() &&
         DrawsPlainItemText(style());
}

void KeptCaptionLabel::paintEvent(QPaintEvent* event) {
  if (!PaintedAsLaidOut()) return QLabel::paintEvent(event);
  QPainter painter(this);
  if (!laidOut_) laidOut_ = std::make_unique<raster::TextFont>();
  laidOut_->Set(font());
  const raster::LaidOutText* laid = laidOut_->LaidOut(text(), painter);
  if (laid == nullptr) {
    painter.end();
    return QLabel::paintEvent(event);
  }
  painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  const QRect box = contentsRect();
  QPointF origin = box.topLeft();
  // Centred as drawText centres a line: by half of what the box has to spare, unrounded.
  if (alignment() & Qt::AlignVCenter) origin.ry() += (box.height() - laid->height) / 2;
  for (const QGlyphRun& run : laid->runs) painter.drawGlyphRun(origin, run);
}
