#pragma once

#include <QProxyStyle>

// The look of a window shown larger than its design (ScaleWindow): the application's
// style as it draws on a display that many times finer, so that the pieces it sizes by
// the display's dots per inch (option dots, check boxes, scroll bars and their arrows)
// grow with the captions, fonts and edges around them, drawn at full resolution. The
// scale is read from the widget's window each time; widgets of a window at a scale of 1
// are never given this style, so they look exactly as the application's style draws them.
class ScaledStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // The one instance, over a fresh copy of the application's style.
  static ScaledStyle* Instance();

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

 private:
  explicit ScaledStyle(QStyle* base);
};
