/*
 * Folds Qt's key numbers into a few codes; both Enter keys give the same one.
 */
#include "KeyCodes.h"

#include <QKeyEvent>

int KeyCodeOf(const QKeyEvent& event) {
  const int key = event.key();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kKeyEnter;
    case Qt::Key_Space:
      return kKeySpace;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    default:
      break;
  }
  // Qt's values here are already ASCII: Key_A is 65.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  return 0;
}
