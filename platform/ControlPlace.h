#pragma once

class QWidget;

// Where a control stands in its container, in pixels, as a window's design gives it.
struct ControlPlace {
  int left;
  int top;
  int width;
  int height;
};

void PlaceAt(QWidget* control, const ControlPlace& place);
