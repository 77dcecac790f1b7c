#include "StoredPicture.h"

#include <QHash>

#include "ColourTable.h"

QImage LoadStoredPicture(const QString& path) {
  // Windows open one another over the same picture (the title's artwork behind the chapter
  // list): while one holds a picture, the others share it. A picture that no window holds
  // any more is let go at the next load.
  static QHash<QString, QImage> held;
  held.removeIf([](const auto& entry) { return entry.value().isDetached(); });
  const auto found = held.constFind(path);
  if (found != held.constEnd()) return *found;
  const QImage decoded(path);
  const QImage picture = WithColourTable(decoded).value_or(decoded);
  if (!picture.isNull()) held.insert(path, picture);
  return picture;
}
