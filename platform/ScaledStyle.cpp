#include "ScaledStyle.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

#include "WindowScale.h"

namespace {

constexpr qreal kMetresPerInch = 0.0254;

// The sizes that the style derives from the display's dots per inch and that size a
// piece of a control rather than the control itself.
bool SizesAPiece(QStyle::PixelMetric metric) {
  switch (metric) {
    case QStyle::PM_ExclusiveIndicatorWidth:
    case QStyle::PM_ExclusiveIndicatorHeight:
    case QStyle::PM_IndicatorWidth:
    case QStyle::PM_IndicatorHeight:
    case QStyle::PM_RadioButtonLabelSpacing:
    case QStyle::PM_CheckBoxLabelSpacing:
    case QStyle::PM_ScrollBarExtent:
    case QStyle::PM_ScrollBarSliderMin:
      return true;
    default:
      return false;
  }
}

// The dots per inch a widget's pieces are drawn for: its display's, times its scale.
qreal ScaledDpi(const QWidget* widget) {
  return widget->logicalDpiY() * ScaleOf(widget);
}

// The widget's font measured on a display of the given dots per inch; the style reads the
// display's fineness from the font metrics of the options it is given.
QFontMetrics MetricsAt(const QWidget* widget, qreal dpi) {
  QImage display(1, 1, QImage::Format_RGB32);
  const int dotsPerMetre = qRound(dpi / kMetresPerInch);
  display.setDotsPerMeterX(dotsPerMetre);
  display.setDotsPerMeterY(dotsPerMetre);
  return QFontMetrics(widget->font(), &display);
}

}  // namespace

ScaledStyle* ScaledStyle::Instance() {
  static QPointer<ScaledStyle> instance;
  if (!instance) {
    instance = new ScaledStyle(QStyleFactory::create(QApplication::style()->name()));
    instance->setParent(qApp);
  }
  return instance;
}

ScaledStyle::ScaledStyle(QStyle* base) : QProxyStyle(base) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
  if (!widget || ScaleOf(widget) == 1 || !SizesAPiece(metric)) {
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  QStyleOption ofWidget;
  if (!option) {
    ofWidget.initFrom(widget);
    option = &ofWidget;
  }
  // The style scales the size by the fineness the option tells, which is the scaled one
  // already when the option comes from drawComplexControl below.
  const qreal asked = option->fontMetrics.fontDpi();
  const int size = QProxyStyle::pixelMetric(metric, option, widget);
  return asked > 0 ? qRound(size * ScaledDpi(widget) / asked) : size;
}

void ScaledStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (!widget || ScaleOf(widget) == 1 || control != CC_ScrollBar || !slider) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Its arrows are sized by the display's fineness, not by the scroll bar's size.
  QStyleOptionSlider scaled(*slider);
  scaled.fontMetrics = MetricsAt(widget, ScaledDpi(widget));
  QProxyStyle::drawComplexControl(control, &scaled, painter, widget);
}
