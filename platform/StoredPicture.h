#pragma once

#include <QImage>
#include <QString>

// A picture stored with a window (its background, a button face), held in as few bytes as
// give every pixel unchanged: as indices into a table of its colours when it has at most
// 256 of them, as a GIF always has, a quarter of its 32-bit pixels; as decoded otherwise.
// A null image when the picture cannot be read.
QImage LoadStoredPicture(const QString& path);
