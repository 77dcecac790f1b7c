#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The story's data files are outside input: a chapter script, a picture or a sound may be
// anything a folder can hold. Only a regular file (after symbolic links are followed) of
// at most maxBytes is read; a missing file, a folder, a FIFO, a device, a socket or a
// file beyond maxBytes answers nothing, as a missing file does. Opening never waits for
// a writer, and no more than maxBytes + 1 bytes are ever read, even from a file that
// grows while it is read.
std::optional<QByteArray> ReadDataFile(const QString& path, qint64 maxBytes);

// The most each kind of data file may hold. The story's own files are far smaller.
constexpr qint64 kMostScriptBytes = qint64{4} << 20;
constexpr qint64 kMostPictureBytesOnDisk = qint64{32} << 20;
constexpr qint64 kMostSoundBytesOnDisk = qint64{32} << 20;
