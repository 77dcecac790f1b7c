/*
 * Accepts mouse events so that they stop at the label, and decides on release what counts as a
 * click.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Dragging off the label before letting go cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}
