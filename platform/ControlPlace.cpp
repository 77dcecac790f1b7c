/*
 * Moves and sizes a control in one step.
 */
#include "ControlPlace.h"

#include <QWidget>

void PlaceAt(QWidget* control, const ControlPlace& place) {
  control->setGeometry(place.left, place.top, place.width, place.height);
}
