/*
 * Skips QLabel's painting when a repaint touches only the label's filled background.
 */
#include "FrameLabel.h"

#include <QPaintEvent>

#include "LabelContent.h"

FrameLabel::FrameLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
}

void FrameLabel::paintEvent(QPaintEvent* event) {
  // contentsRect excludes the frame, so a rect reaching into it still goes to QLabel.
  const bool onlyGround =
      autoFillBackground() && contentsRect().contains(event->rect()) && ShowsNoContent(*this);
  if (onlyGround) return;
  QLabel::paintEvent(event);
}
