#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

// The first image of a GIF file as a byte a pixel and its table of colours
// (QImage::Format_Indexed8), read by giflib, where that is exactly what Qt's own GIF reader
// gives as 32-bit pixels: an image that fills the file's whole screen, with no transparent
// colour, every pixel an index into its colour table, and its data whole up to the next
// block. Nothing otherwise, and nothing for a file with any fault or when giflib cannot be
// loaded: such files are left to Qt's reader, which tells their faults as it always has.
std::optional<QImage> GifIndexes(const QByteArray& bytes);
