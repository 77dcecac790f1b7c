#include "ScaledStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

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

// The scale of the widget's window where it is a whole number above 1, otherwise 0.
int WholeScaleOf(const QWidget* widget) {
  if (!widget) return 0;
  const qreal scale = ScaleOf(widget);
  const int whole = qRound(scale);
  return whole > 1 && scale == whole ? whole : 0;
}

// A copy of option, of its own kind, for the kinds of option the scaled windows' pieces
// are drawn with; none for any other. Shared, so that the copy is destroyed as the kind it
// was made: QStyleOption's destructor is not virtual.
std::shared_ptr<QStyleOption> CopyOf(const QStyleOption& option) {
  if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(&option)) {
    return std::make_shared<QStyleOptionSlider>(*slider);
  }
  if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option)) {
    return std::make_shared<QStyleOptionButton>(*button);
  }
  if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option)) {
    return std::make_shared<QStyleOptionFrame>(*frame);
  }
  if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(&option)) {
    return std::make_shared<QStyleOptionFocusRect>(*focus);
  }
  if (option.type == QStyleOption::SO_Default) return std::make_shared<QStyleOption>(option);
  return nullptr;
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
  if (atDesign_ || !widget || ScaleOf(widget) == 1 || !SizesAPiece(metric)) {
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

void ScaledStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
  const int scale = atDesign_ ? 0 : WholeScaleOf(widget);
  const auto draw = [&](const QStyleOption& design, QPainter& finer) {
    QProxyStyle::drawPrimitive(element, &design, &finer, widget);
  };
  if (scale == 0 || !DrawnAtDesign(*option, scale, painter, draw)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void ScaledStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (!widget || atDesign_ || ScaleOf(widget) == 1) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const auto draw = [&](const QStyleOption& design, QPainter& finer) {
    QProxyStyle::drawComplexControl(control, qstyleoption_cast<const QStyleOptionComplex*>(&design),
                                    &finer, widget);
  };
  if (const int scale = WholeScaleOf(widget);
      scale != 0 && DrawnAtDesign(*option, scale, painter, draw)) {
    return;
  }
  if (control != CC_ScrollBar || !slider) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  // Its arrows are sized by the display's fineness, not by the scroll bar's size.
  QStyleOptionSlider scaled(*slider);
  scaled.fontMetrics = MetricsAt(widget, ScaledDpi(widget));
  QProxyStyle::drawComplexControl(control, &scaled, painter, widget);
}

bool ScaledStyle::DrawnAtDesign(
    const QStyleOption& option, int scale, QPainter* painter,
    const std::function<void(const QStyleOption&, QPainter&)>& draw) const {
  const QRect shown = option.rect;
  const qreal deviceRatio = painter->device()->devicePixelRatio();
  const std::shared_ptr<QStyleOption> design = CopyOf(option);
  if (!design || shown.isEmpty() || shown.width() % scale != 0 || shown.height() % scale != 0 ||
      deviceRatio != qRound(deviceRatio)) {
    return false;
  }
  design->rect = QRect(QPoint(), shown.size() / scale);
  QImage finer(shown.size() * deviceRatio, QImage::Format_ARGB32_Premultiplied);
  finer.setDevicePixelRatio(scale * deviceRatio);
  finer.fill(Qt::transparent);
  {
    QPainter onFiner(&finer);
    onFiner.setRenderHints(painter->renderHints());
    // What the style keeps as pictures of the application's own resolution is enlarged
    // pixel for pixel, as sharp as the lines around it.
    onFiner.setRenderHint(QPainter::SmoothPixmapTransform, false);
    atDesign_ = true;
    const auto drawn = qScopeGuard([this] { atDesign_ = false; });
    draw(*design, onFiner);
  }
  painter->drawImage(QRectF(shown), finer);
  return true;
}
