#pragma once

#include <QWidget>
#include <optional>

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

  // Where the image starts inside the widget, in pixels of the design.
  int BorderWidth() const { return border_ == Border::Sunken ? kSunkenWidth : 0; }

  // The view shown larger than its design, by scale, edge and all.
  void SetScale(qreal scale);
  // For a surface that only text is drawn into: its pixels follow the resolution the view
  // is shown at, so that its text is drawn as sharp as the display's own.
  void SetTextAtDisplayResolution() { textAtDisplayResolution_ = true; }

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void PaintSunkenEdge(QPainter& painter) const;
  QSize DesignSize() const;
  // The part of the view that shows area of the image, at the scale it is shown at.
  QRect ViewArea(const QRect& area) const;
  // Whether the image maps one to one onto the screen's pixels, as at scale 1 with no
  // display scaling.
  bool ShownAsIs() const;
  // After the surface was cleared: repaints, with the next events, what the view shows
  // otherwise than in the surface's colour now.
  void UpdateWhatTheClearChanged();
  // Keeps what a paint of region showed, for UpdateWhatTheClearChanged.
  void NoteShown(const QRegion& region, const std::optional<QRgb>& plain);
  // Whether the image's pixels are the screen's at the scale the view is shown at, as those
  // of a surface whose pixels follow the display's resolution are.
  bool ShownOneToOne() const;

  Surface& surface_;
  Border border_;
  qreal scale_ = 1;
  bool textAtDisplayResolution_ = false;
  // What the view shows of the image, when shown as it is: the colour it last showed all
  // of it in, and around where it may show anything else since. Nothing for a view shown
  // scaled, which repaints whole.
  std::optional<QRgb> shownPlain_;
  QRect shownOtherwise_;
};
