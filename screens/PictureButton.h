#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>

#include "Gdi.h"

// A graphical command button: its face shows a picture, centred, behind the caption,
// over the button's background colour where the picture does not reach.
class PictureButton : public QPushButton {
  Q_OBJECT
 public:
  PictureButton(const QString& caption, const QImage& face, ColorRef backColor, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage face_;
  QColor backColor_;
};
