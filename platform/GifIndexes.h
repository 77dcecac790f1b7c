#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "RasterRuns.h"

// The first image of a GIF file as the runs of its colour indexes and its table of colours,
// its blocks read by giflib and its LZW data decoded here a row at a time, where that is
// exactly what Qt's own GIF reader gives as 32-bit pixels: an image that fills the file's
// whole screen, with no transparent colour, every pixel an index into its colour table, and
// its data whole up to the next block. Nothing otherwise, and nothing for a file with any
// fault or when giflib cannot be loaded: such files are left to Qt's reader, which tells
// their faults as it always has.
std::optional<raster::IndexRuns> GifIndexRuns(const QByteArray& bytes);

// The same first image as 32-bit pixels (QImage::Format_RGB32), each its index's colour: for
// a picture that is shown whole rather than kept.
std::optional<QImage> GifPixels(const QByteArray& bytes);
