#include "KeptCaptionLabel.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyle>

#include "LabelContent.h"

namespace {

// The interactions for which a label draws its caption through a text control of its own.
constexpr Qt::TextInteractionFlags kTextControl =
    Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;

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
  const bool atTheLeft = alignment() == (Qt::AlignLeft | Qt::AlignTop) ||
                         alignment() == (Qt::AlignLeft | Qt::AlignVCenter);
  return !text().isEmpty() && textFormat() == Qt::PlainText && atTheLeft &&
         frameShape() == QFrame::NoFrame && margin() == 0 && indent() <= 0 && !wordWrap() &&
         (textInteractionFlags() & kTextControl) == 0 && buddy() == nullptr && isEnabled() &&
         layoutDirection() == Qt::LeftToRight && !text().isRightToLeft() &&
         DrawsPlainItemText(style());
}

// With no caption, no picture and no frame a label draws nothing over the ground Qt lays
// before it paints, if it lays one: the speaker's label between messages.
bool KeptCaptionLabel::ShowsNothing() const {
  return frameShape() == QFrame::NoFrame && (textInteractionFlags() & kTextControl) == 0 &&
         ShowsNoContent(*this);
}

void KeptCaptionLabel::paintEvent(QPaintEvent* event) {
  if (ShowsNothing()) return;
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
