#pragma once

#include <QLabel>

// A label with no caption, whose frame is all it draws on its background: a part of it
// repainted alone that lies within the frame's edge (what a marker above it uncovers) has
// nothing to draw but the background, which Qt lays before the label paints, so the label
// draws nothing there. Wherever the frame or a caption may show it paints as QLabel does.
class FrameLabel : public QLabel {
  Q_OBJECT

 public:
  explicit FrameLabel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
