/*
 * Scales a window by recomputing its controls from a remembered design, not from what is on screen
 * now, so repeated scaling gathers no rounding error. ScaleWindow first stores the design in
 * dynamic properties, then applies geometry, font, edges and style to the controls. The scale and
 * origin it stores on the window are what ScaleOf and MoveInDesign read later.
 */
#include "WindowScale.h"

#include <QFrame>
#include <QLabel>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "ScaledStyle.h"
#include "SurfaceView.h"

namespace {

// What is kept of the design, as properties of each widget.
constexpr const char* kDesignGeometry = "mfDesignGeometry";
constexpr const char* kDesignFont = "mfDesignFont";
constexpr const char* kDesignLineWidth = "mfDesignLineWidth";
constexpr const char* kDesignSize = "mfDesignSize";
constexpr const char* kScale = "mfScale";
constexpr const char* kOrigin = "mfOrigin";

// Edges are rounded, not sizes, so that controls that meet in the design still meet.
QRect Scaled(const QRect& design, qreal scale, QPoint origin) {
  // At scale 1.5 a control from 5 to 10 runs from 8 to 15, where its neighbour starting at 10
  // begins; rounding its width of 7.5 to 8 would overlap that by a pixel.
  const int left = qRound(design.left() * scale);
  const int top = qRound(design.top() * scale);
  const int right = qRound((design.left() + design.width()) * scale);
  const int bottom = qRound((design.top() + design.height()) * scale);
  return QRect(origin.x() + left, origin.y() + top, right - left, bottom - top);
}

void Remember(QWidget* control) {
  // Only the first call reads the control: later its geometry is already scaled, and taking that
  // as the design would scale it twice.
  if (control->property(kDesignGeometry).isValid()) return;
  control->setProperty(kDesignGeometry, control->geometry());
  control->setProperty(kDesignFont, control->font());
  if (const auto* frame = qobject_cast<QFrame*>(control)) {
    control->setProperty(kDesignLineWidth, frame->lineWidth());
  }
}

QFont ScaledFont(QFont font, qreal scale) {
  // Qt gives a pixel size of -1 for a font set in points, so the size is scaled in the unit it was
  // set in.
  if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
  } else {
    font.setPointSizeF(font.pointSizeF() * scale);
  }
  return font;
}

// The application's style at a scale of 1, so that the window looks as it always has;
// at any other, the one that grows the style's fixed-size pieces with the scale.
void UseStyleFor(QWidget* control, qreal scale) {
  const bool scaled = qobject_cast<ScaledStyle*>(control->style()) != nullptr;
  if (scale != 1 && !scaled) control->setStyle(ScaledStyle::Instance());
  if (scale == 1 && scaled) control->setStyle(nullptr);
}

void Apply(QWidget* control, qreal scale, QPoint origin) {
  const QRect place = Scaled(control->property(kDesignGeometry).toRect(), scale, origin);
  if (auto* view = qobject_cast<SurfaceView*>(control)) {
    view->SetScale(scale);
    view->move(place.topLeft());
  } else {
    // A control made to keep its size keeps the scaled one.
    if (control->minimumSize() == control->maximumSize()) control->setFixedSize(place.size());
    control->setGeometry(place);
  }
  control->setFont(ScaledFont(control->property(kDesignFont).value<QFont>(), scale));
  if (auto* frame = qobject_cast<QFrame*>(control)) {
    const int line = control->property(kDesignLineWidth).toInt();
    // A thin edge does not round away: width 1 at scale 0.4 stays 1, while a width of 0 stays 0.
    frame->setLineWidth(line > 0 ? std::max(1, qRound(line * scale)) : 0);
  }
  if (auto* label = qobject_cast<QLabel*>(control)) label->setScaledContents(scale != 1);
  UseStyleFor(control, scale);
}

QPoint OriginOf(const QWidget* window) {
  return window->property(kOrigin).toPoint();
}

}  // namespace

void ScaleWindow(QWidget* window, qreal scale, QPoint origin, bool resizeWindow) {
  const QList<QWidget*> controls = window->findChildren<QWidget*>();
  // Everything is read before anything changes: a control takes its parent's font.
  for (QWidget* control : controls) Remember(control);
  if (!window->property(kDesignSize).isValid()) window->setProperty(kDesignSize, window->size());
  window->setProperty(kScale, scale);
  window->setProperty(kOrigin, origin);
  for (QWidget* control : controls) {
    if (control->isWindow()) continue;
    // Positions are relative to the parent, so only direct children of the window are shifted by
    // origin; deeper ones move with their parent.
    Apply(control, scale, control->parentWidget() == window ? origin : QPoint());
  }
  if (resizeWindow) {
    const QSize design = window->property(kDesignSize).toSize();
    window->setFixedSize(qRound(design.width() * scale), qRound(design.height() * scale));
  }
  window->update();
}

qreal ScaleOf(const QWidget* widget) {
  const QVariant scale = widget->window()->property(kScale);
  return scale.isValid() ? scale.toReal() : 1;
}

// Until a design is stored the control simply moves, and Remember later takes that place as its
// design. Afterwards the stored design moves too, so the next scaling keeps the new place. For a
// direct child at scale 1.5 and origin (10, 0), design position (20, 30) lands at (40, 45).
void MoveInDesign(QWidget* control, QPoint designPosition) {
  QRect design = control->property(kDesignGeometry).isValid()
                     ? control->property(kDesignGeometry).toRect()
                     : control->geometry();
  design.moveTopLeft(designPosition);
  if (!control->property(kDesignGeometry).isValid()) {
    control->move(designPosition);
    return;
  }
  control->setProperty(kDesignGeometry, design);
  const QWidget* window = control->window();
  const QPoint origin = control->parentWidget() == window ? OriginOf(window) : QPoint();
  control->move(Scaled(design, ScaleOf(control), origin).topLeft());
}
