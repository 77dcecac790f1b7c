#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the program's application object, made once, headless,
// over a settings store and a story folder of their own.

// Makes the application object (offscreen, no audio device unless one is asked for),
// with the program's fonts and pictures. Call from LLVMFuzzerInitialize.
void StartHeadlessProgram();

// A folder that lives as long as the fuzz target, for the files an input is written to.
QString ScratchFolder();
// Writes bytes to relative in the scratch folder, creating folders on the way, and
// answers the file's full path.
QString WriteScratchFile(const QString& relative, const QByteArray& bytes);

inline QByteArray InputBytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
