#pragma once

#include <QByteArray>
#include <cstdint>

// Little-endian numbers inside a file's bytes; the caller has checked that they lie
// inside it.
inline uint16_t Le16At(const QByteArray& bytes, qsizetype at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

inline uint32_t Le32At(const QByteArray& bytes, qsizetype at) {
  return Le16At(bytes, at) | static_cast<uint32_t>(Le16At(bytes, at + 2)) << 16;
}
