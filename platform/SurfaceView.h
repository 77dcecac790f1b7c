#pragma once

#include <QWidget>

#include "Surface.h"

// The widget that shows a visible surface: its image as it is, with or without the
// sunken edge of a picture box. Refreshing or clearing the surface repaints the view at
// once. The surface must exist while the view is painted.
class SurfaceView : public QWidget {
  Q_OBJECT

 public:
  enum class Border { None, Sunken };
  static constexpr int kSunkenWidth = 2;

  SurfaceView(Surface& surface, Border border, QWidget* parent = nullptr);

  // Where the image starts inside the widget.
  int BorderWidth() const { return border_ == Border::Sunken ? kSunkenWidth : 0; }

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PaintSunkenEdge(QPainter& painter) const;

  Surface& surface_;
  Border border_;
};
