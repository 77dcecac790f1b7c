#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <optional>

// A JPEG file's picture as 32-bit pixels, read by libjpeg, which is loaded for the reading
// and let go after it, where that is exactly what Qt's JPEG reader gives: a picture in grey,
// or in colour held as YCbCr or RGB, of at most mostPixels pixels and without a colour
// profile, that libjpeg reads to its end (past what it only warns of, as Qt's reader does).
// Nothing otherwise, nothing for a file with a fault that ends libjpeg's reading, and
// nothing when libjpeg cannot be loaded: such files are left to Qt's reader, which tells
// their faults as it always has. Qt's reader is a plugin that keeps libjpeg loaded for the
// rest of the run once it has read one picture: half a megabyte that most of a story
// needs only for an instant.
std::optional<QImage> JpegPixels(const QByteArray& bytes, qint64 mostPixels);

// The size of a JPEG file's picture as its header gives it, read as JpegPixels reads it;
// nothing for a header with a fault, or when libjpeg cannot be loaded.
std::optional<QSize> JpegSize(const QByteArray& bytes);
