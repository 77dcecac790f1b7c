#pragma once

#include <QPoint>

class QWidget;

// A window shown larger than its design, controls, fonts and edges alike, so that what the
// design puts at (x, y) stands at origin + scale * (x, y). The design is read from the
// controls the first time and kept, so that any scale, 1 included, starts from it again.
//   resizeWindow  the window itself takes its design size times scale (a dialog); off for
//                 a window whose size the screen gives (fullscreen)
void ScaleWindow(QWidget* window, qreal scale, QPoint origin, bool resizeWindow);

// The scale the window of widget is shown at: 1 unless ScaleWindow changed it.
qreal ScaleOf(const QWidget* widget);

// Moves a control to a place of the design, at the scale its window is shown at.
void MoveInDesign(QWidget* control, QPoint designPosition);
