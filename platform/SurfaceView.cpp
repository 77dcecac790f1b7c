#include "SurfaceView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The sunken client edge of a picture box: two lines of shadow above and to the left, two
// of light below and to the right.
constexpr QRgb kOuterShadow = qRgb(160, 160, 160);
constexpr QRgb kInnerShadow = qRgb(105, 105, 105);
constexpr QRgb kOuterLight = qRgb(255, 255, 255);
constexpr QRgb kInnerLight = qRgb(227, 227, 227);

// A row or a column of pixels, from one end to the other, both included. Where the view is
// shown as it is, it is a rectangle one pixel across, which the painter fills at a fraction
// of what stroking the same pixels as a line costs; scaled, it stays the line it has always
// been drawn as, whose pixels at a scale a filled rectangle would not give.
void PaintLine(QPainter& painter, QPoint from, QPoint to, QRgb colour) {
  if (painter.deviceTransform().isIdentity()) {
    painter.fillRect(QRect(from, to), QColor::fromRgb(colour));
  } else {
    painter.setPen(QColor::fromRgb(colour));
    painter.drawLine(from, to);
  }
}

// One ring of the edge, inset from the widget's outline: the shadow takes the top row and
// the left column but their last pixel, the light the whole bottom row and right column.
void PaintRing(QPainter& painter, const QRect& outline, int inset, QRgb shadow, QRgb light) {
  const QRect ring = outline.adjusted(inset, inset, -inset, -inset);
  PaintLine(painter, ring.topLeft(), QPoint(ring.right() - 1, ring.top()), shadow);
  PaintLine(painter, ring.topLeft(), QPoint(ring.left(), ring.bottom() - 1), shadow);
  PaintLine(painter, ring.bottomLeft(), ring.bottomRight(), light);
  PaintLine(painter, ring.topRight(), ring.bottomRight(), light);
}

// Whether region covers all of rect.
bool Covers(const QRegion& region, const QRect& rect) {
  if (rect.isEmpty()) return true;
  if (region.rectCount() == 1) return region.boundingRect().contains(rect);
  return (QRegion(rect) - region).isEmpty();
}

}  // namespace

SurfaceView::SurfaceView(Surface& surface, Border border, QWidget* parent)
    : QWidget(parent), surface_(surface), border_(border) {
  // Every pixel comes from the image or the edge, so nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(DesignSize());
  // Guarded, so that the view and its surface may be destroyed in either order (a window's
  // surfaces are its members, its views its children, which go after them).
  surface_.SetRepaint([view = QPointer<SurfaceView>(this)] {
    if (view) view->repaint();
  });
  surface_.SetAreaRepaint([view = QPointer<SurfaceView>(this)](const QRect& area) {
    if (view) view->repaint(view->ViewArea(area));
  });
  surface_.SetLaterRepaint([view = QPointer<SurfaceView>(this)] {
    if (view) view->UpdateWhatTheClearChanged();
  });
}

QRect SurfaceView::ViewArea(const QRect& area) const {
  // The stage's compositions are 400 rows high and it shows 396: the rest is no pixel of
  // the image, and the edge below it stays as it is.
  const QRect ofImage = area & QRect(0, 0, surface_.Width(), surface_.Height());
  if (ofImage.isEmpty()) return QRect();
  const QRect inView = ofImage.translated(BorderWidth(), BorderWidth());
  if (ShownAsIs()) return inView;
  // Pixels at the screen's resolution change only their own share of the view, so the parts
  // of a line, each refreshed alone, are painted once each; scaled smoothly, a pixel's change
  // reaches into its neighbours' share.
  const QRectF reach = ShownOneToOne() ? QRectF(inView) : QRectF(inView.adjusted(-1, -1, 1, 1));
  return QRectF(reach.topLeft() * scale_, reach.size() * scale_).toAlignedRect() & rect();
}

QSize SurfaceView::DesignSize() const {
  return QSize(surface_.Width() + 2 * BorderWidth(), surface_.Height() + 2 * BorderWidth());
}

void SurfaceView::SetScale(qreal scale) {
  scale_ = scale;
  const QSize design = DesignSize();
  setFixedSize(qRound(design.width() * scale), qRound(design.height() * scale));
  update();
}

// The message area is cleared for every message, and what was typed into it since the last
// clear is most often a line or two: the rest shows the colour it is cleared to already.
void SurfaceView::UpdateWhatTheClearChanged() {
  const std::optional<QRgb> plain = surface_.PlainColour();
  if (!plain || !ShownAsIs() || shownPlain_ != plain) return update();
  if (!shownOtherwise_.isEmpty()) update(shownOtherwise_);
}

void SurfaceView::NoteShown(const QRegion& region, const std::optional<QRgb>& plain) {
  if (!ShownAsIs()) {
    shownPlain_.reset();
    return;
  }
  const QRect image(QPoint(BorderWidth(), BorderWidth()),
                    QSize(surface_.Width(), surface_.Height()));
  if (plain && Covers(region, image)) {
    shownPlain_ = plain;
    shownOtherwise_ = QRect();
  } else if (plain && plain == shownPlain_) {
    if (Covers(region, shownOtherwise_)) shownOtherwise_ = QRect();
  } else {
    shownOtherwise_ |= region.boundingRect() & image;
  }
}

bool SurfaceView::ShownAsIs() const {
  return scale_ == 1 && devicePixelRatioF() == 1 && surface_.PixelRatio() == 1;
}

bool SurfaceView::ShownOneToOne() const {
  return surface_.PixelRatio() == devicePixelRatioF() * scale_;
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  if (textAtDisplayResolution_) surface_.SetPixelRatio(devicePixelRatioF() * scale_);
  QPainter painter(this);
  const QPoint origin(BorderWidth(), BorderWidth());
  const QRect image(origin, QSize(surface_.Width(), surface_.Height()));
  const std::optional<QRgb> plain = surface_.PlainColour();
  NoteShown(event->region(), plain);
  if (ShownAsIs()) {
    const QRect area = event->rect() & image;
    if (plain) {
      painter.fillRect(area, QColor::fromRgb(*plain));
    } else if (!area.isEmpty()) {
      painter.drawImage(area, surface_.Image(), area.translated(-origin));
    }
  } else {
    // The whole image is drawn, clipped to what needs painting: pieces scaled one by one
    // would not meet exactly at a fractional scale and leave seams.
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), QColor::fromRgb(ToQRgb(surface_.BackColor())));
    painter.scale(scale_, scale_);
    if (plain == ToQRgb(surface_.BackColor())) {
      // Nothing to draw over the ground just laid.
    } else if (ShownOneToOne()) {
      // Pixels at the screen's resolution go onto it one to one.
      painter.drawImage(QPointF(origin), surface_.Image());
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(QRectF(image), surface_.Image());
    }
  }
  // A part of the image repainted alone (a slot, what the balloon marker uncovers) leaves
  // the edge as it was: painted, it would all be clipped away.
  const bool edgeUntouched = ShownAsIs() && image.contains(event->rect());
  if (border_ == Border::Sunken && !edgeUntouched) PaintSunkenEdge(painter);
}

void SurfaceView::PaintSunkenEdge(QPainter& painter) const {
  const QRect outline(QPoint(0, 0), DesignSize());
  PaintRing(painter, outline, 0, kOuterShadow, kOuterLight);
  PaintRing(painter, outline, 1, kInnerShadow, kInnerLight);
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
  QWidget::mouseReleaseEvent(event);
}
