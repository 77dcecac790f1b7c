#include "IconDirectory.h"

#include <QtEndian>

namespace {

constexpr qint64 kHeaderBytes = 6;
constexpr qint64 kEntryBytes = 16;
constexpr quint16 kIconType = 1;
constexpr quint16 kCursorType = 2;
constexpr int kZeroMeans = 256;

int Side(char stored) {
  const int side = static_cast<unsigned char>(stored);
  return side == 0 ? kZeroMeans : side;
}

}  // namespace

std::optional<QList<QSize>> IconDirectorySizes(const QByteArray& file) {
  if (file.size() < kHeaderBytes) return std::nullopt;
  const char* bytes = file.constData();
  const quint16 type = qFromLittleEndian<quint16>(bytes + 2);
  const quint16 count = qFromLittleEndian<quint16>(bytes + 4);
  if ((type != kIconType && type != kCursorType) || count == 0 || count > kMostIconEntries)
    return std::nullopt;
  if (kHeaderBytes + kEntryBytes * count > file.size()) return std::nullopt;
  QList<QSize> sizes;
  for (int i = 0; i < count; ++i) {
    const char* entry = bytes + kHeaderBytes + kEntryBytes * i;
    sizes.append(QSize(Side(entry[0]), Side(entry[1])));
  }
  return sizes;
}
