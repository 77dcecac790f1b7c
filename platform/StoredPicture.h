#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// A picture stored with the windows as its file holds it, read by the reader of the format
// its name ends with alone. Told no format, Qt loads every reader it has to ask which of
// them reads a BMP, and a JPEG reader loads its library for good. A null image when the
// picture cannot be read.
QImage ReadStoredImage(const QString& path);

// A picture stored with a window (its background, a button face), held in as few bytes as
// give every pixel unchanged: as indices into a table of its colours when it has at most
// 256 of them, as a GIF always has, a quarter of its 32-bit pixels; as decoded otherwise.
// A null image when the picture cannot be read.
QImage LoadStoredPicture(const QString& path);

class QPainter;

// Draws picture with its top left at the painter's origin, at scale times its size, where
// area (in the painter's pixels) needs it. A picture held in its colour table is drawn
// from 32-bit pixels made here for the part drawn: Qt would make all of its pixels anew
// for every draw, on threads of its own.
void DrawStoredPicture(QPainter& painter, const QImage& picture, qreal scale, const QRect& area);
