#include "FrameLabel.h"

#include <QPaintEvent>
#include <QPicture>

FrameLabel::FrameLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
}

void FrameLabel::paintEvent(QPaintEvent* event) {
  const bool nothingShown =
      text().isEmpty() && pixmap().isNull() && picture().isNull() && movie() == nullptr;
  const bool onlyGround =
      nothingShown && autoFillBackground() && contentsRect().contains(event->rect());
  if (onlyGround) return;
  QLabel::paintEvent(event);
}
