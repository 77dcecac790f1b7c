#pragma once

#include <QImage>
#include <optional>

// A 32-bit picture of at most 256 colours as one byte a pixel and its table of colours, a
// quarter of its pixels' bytes, which draws and converts back to exactly its pixels.
// Nothing for a picture of more colours, of another format, or with pixels that a table
// would change: an RGB32 pixel whose unused top byte is not 0xff is copied as it is, top
// byte and all, where a table colour's top byte would be its alpha.
std::optional<QImage> WithColourTable(const QImage& picture);
