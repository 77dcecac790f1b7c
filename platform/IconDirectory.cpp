/*
 * Checks an icon or cursor file's header and length first, then reads a width and a height byte
 * from each directory entry, without decoding any image.
 */
#include "IconDirectory.h"

#include "LittleEndian.h"

namespace {

constexpr qint64 kHeaderBytes = 6;
constexpr qint64 kEntryBytes = 16;
constexpr quint16 kIconType = 1;
constexpr quint16 kCursorType = 2;
constexpr int kZeroMeans = 256;

// The cast keeps bytes from 128 up positive where char is signed: 0x80 gives 128, not -128.
int Side(char stored) {
  const int side = static_cast<unsigned char>(stored);
  return side == 0 ? kZeroMeans : side;
}

}  // namespace

std::optional<QList<QSize>> IconDirectorySizes(const QByteArray& file) {
  if (file.size() < kHeaderBytes) return std::nullopt;
  const quint16 type = Le16At(file, 2);
  const quint16 count = Le16At(file, 4);
  if ((type != kIconType && type != kCursorType) || count == 0 || count > kMostIconEntries)
    return std::nullopt;
  // Three entries need 6 + 16 * 3 = 54 bytes; a shorter file is refused whole, which keeps the
  // loop's unchecked reads in bounds.
  if (kHeaderBytes + kEntryBytes * count > file.size()) return std::nullopt;
  QList<QSize> sizes;
  for (int i = 0; i < count; ++i) {
    const qsizetype entry = kHeaderBytes + kEntryBytes * i;
    sizes.append(QSize(Side(file[entry]), Side(file[entry + 1])));
  }
  return sizes;
}
