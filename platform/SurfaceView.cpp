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

// One ring of the edge, inset from the widget's outline: the shadow takes the top row and
// the left column but their last pixel, the light the whole bottom row and right column.
void PaintRing(QPainter& painter, const QRect& outline, int inset, QRgb shadow, QRgb light) {
  const QRect ring = outline.adjusted(inset, inset, -inset, -inset);
  painter.setPen(QColor::fromRgb(shadow));
  painter.drawLine(ring.left(), ring.top(), ring.right() - 1, ring.top());
  painter.drawLine(ring.left(), ring.top(), ring.left(), ring.bottom() - 1);
  painter.setPen(QColor::fromRgb(light));
  painter.drawLine(ring.left(), ring.bottom(), ring.right(), ring.bottom());
  painter.drawLine(ring.right(), ring.top(), ring.right(), ring.bottom());
}

}  // namespace

SurfaceView::SurfaceView(Surface& surface, Border border, QWidget* parent)
    : QWidget(parent), surface_(surface), border_(border) {
  // Every pixel comes from the image or the edge, so nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(surface.Width() + 2 * BorderWidth(), surface.Height() + 2 * BorderWidth());
  // Guarded, so that the view and its surface may be destroyed in either order (a window's
  // surfaces are its members, its views its children, which go after them).
  surface_.SetRepaint([view = QPointer<SurfaceView>(this)] {
    if (view) view->repaint();
  });
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QPoint origin(BorderWidth(), BorderWidth());
  const QRect area = event->rect() & QRect(origin, surface_.Image().size());
  if (!area.isEmpty()) painter.drawImage(area, surface_.Image(), area.translated(-origin));
  if (border_ == Border::Sunken) PaintSunkenEdge(painter);
}

void SurfaceView::PaintSunkenEdge(QPainter& painter) const {
  PaintRing(painter, rect(), 0, kOuterShadow, kOuterLight);
  PaintRing(painter, rect(), 1, kInnerShadow, kInnerLight);
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
  QWidget::mouseReleaseEvent(event);
}
