#pragma once

#include <QLabel>
#include <QPicture>
#include <QPixmap>

// Whether a label shows nothing inside its frame: no caption and no picture of any kind.
// Asked in that order, cheapest first: a label's picture is answered as a new copy.
inline bool ShowsNoContent(const QLabel& label) {
  return label.text().isEmpty() && label.movie() == nullptr && label.pixmap().isNull() &&
         label.picture().isNull();
}
