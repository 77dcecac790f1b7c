#pragma once

#include "KeptCaptionLabel.h"

// A label that takes the mouse: a click on it emits Clicked and never falls through to
// the control beneath. Its caption is shown as it stands, never read as markup, and kept
// laid out.
class ClickLabel : public KeptCaptionLabel {
  Q_OBJECT
 public:
  explicit ClickLabel(QWidget* parent = nullptr) : KeptCaptionLabel(parent) {}

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
