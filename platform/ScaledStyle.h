#pragma once

#include <QProxyStyle>
#include <functional>

// The look of a window shown larger than its design (ScaleWindow): the application's
// style as it draws on a display that many times finer, so that the pieces it sizes by
// the display's dots per inch (option dots, check boxes, scroll bars and their arrows)
// grow with the captions, fonts and edges around them, drawn at full resolution (at a
// whole scale, every piece the style draws grows with them, its lines included). The
// scale is read from the widget's window each time; widgets of a window at a scale of 1
// are never given this style, so they look exactly as the application's style draws them.
class ScaledStyle : public QProxyStyle {
  Q_OBJECT

 public:
  // The one instance, over a fresh copy of the application's style.
  static ScaledStyle* Instance();

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

 private:
  explicit ScaledStyle(QStyle* base);

  // At a whole scale, the application's style draws each piece at the design's
  // size on pixels that many times finer, as it does on a display that fine:
  // its lines, insets and arrows are then the design's times the scale, where
  // drawn at the scaled size they keep the widths and insets of a single pixel
  // and the arrows take the size of their buttons. The pictures the style keeps
  // of some pieces (arrows, button faces) follow the application's resolution,
  // not the one they are drawn at, and are enlarged pixel for pixel. Answers
  // false for a piece it cannot draw so (its size no multiple of the scale, an
  // option of a kind it does not copy); that piece is drawn at the scaled size.
  bool DrawnAtDesign(const QStyleOption& option, int scale, QPainter* painter,
                     const std::function<void(const QStyleOption&, QPainter&)>& draw) const;
  // While a piece is drawn at the design's size, its sizes are the design's.
  mutable bool atDesign_ = false;
};
