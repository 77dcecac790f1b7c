#pragma once

#include <QLabel>
#include <memory>

#include "RasterText.h"

// A label whose caption stands as it is at its left, at the top or centred between top and
// bottom, painted as QLabel paints it, but laid out once for each caption rather than at
// every paint: the speaker's name and the "next" mark are painted anew for every message,
// and are most often captions shown before. A label set up otherwise (another alignment, a
// frame, rich text, ...) is painted by QLabel itself.
class KeptCaptionLabel : public QLabel {
  Q_OBJECT

 public:
  explicit KeptCaptionLabel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool PaintedAsLaidOut() const;
  bool ShowsNothing() const;

  // The captions laid out, in the label's font; made at the first caption painted, so that
  // a clickable picture, which never shows one, holds none.
  std::unique_ptr<raster::TextFont> laidOut_;
};
