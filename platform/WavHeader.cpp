/*
 * Walks the chunks of a RIFF/WAVE file held in memory, in file order, up to the sample data, and
 * returns what the format chunk before it declared. ReadFormat fills in the format fields and the
 * walk adds the data size. A check that fails yields nothing, so a caller gets no half-filled
 * layout.
 */
#include "WavHeader.h"

#include "LittleEndian.h"

namespace {

constexpr quint16 kFormatPcm = 1;
constexpr quint16 kFormatFloat = 3;
constexpr quint16 kFormatExtensible = 0xFFFE;
constexpr qint64 kRiffHeaderBytes = 12;
constexpr qint64 kChunkHeaderBytes = 8;
constexpr qint64 kPlainFormatBytes = 16;
constexpr qint64 kExtensibleFormatBytes = 40;
constexpr qint64 kSubFormatOffset = 24;  // where the extensible format's own code starts

bool SampleSizeFits(bool isFloat, int bits) {
  if (isFloat) return bits == 32;
  return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// The format chunk's body at offset, of size bytes; nothing when it is not playable.
std::optional<WavLayout> ReadFormat(const QByteArray& file, qint64 at, qint64 size) {
  // The caller has checked that size bytes lie inside the file, so the two size checks here keep
  // the fixed offsets read below within it.
  if (size < kPlainFormatBytes) return std::nullopt;
  quint16 code = Le16At(file, at);
  if (code == kFormatExtensible) {
    if (size < kExtensibleFormatBytes) return std::nullopt;
    code = Le16At(file, at + kSubFormatOffset);
  }
  if (code != kFormatPcm && code != kFormatFloat) return std::nullopt;
  WavLayout layout;
  layout.isFloat = code == kFormatFloat;
  layout.channels = Le16At(file, at + 2);
  // Kept unsigned until the range is checked, since a value above the int range could turn
  // negative.
  const quint32 rate = Le32At(file, at + 4);
  const int blockAlign = Le16At(file, at + 12);
  layout.bitsPerSample = Le16At(file, at + 14);
  if (layout.channels < 1 || layout.channels > kMostSoundChannels) return std::nullopt;
  if (rate < kLowestSoundRate || rate > kHighestSoundRate) return std::nullopt;
  layout.rate = static_cast<int>(rate);
  if (!SampleSizeFits(layout.isFloat, layout.bitsPerSample)) return std::nullopt;
  // Frames must be tightly packed: stereo at 16 bits needs a block of exactly 2 * 16 / 8 = 4
  // bytes.
  if (blockAlign != layout.channels * layout.bitsPerSample / 8) return std::nullopt;
  return layout;
}

}  // namespace

std::optional<WavLayout> PlayableWavLayout(const QByteArray& file) {
  const qint64 end = file.size();
  if (end < kRiffHeaderBytes || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
    return std::nullopt;
  }
  std::optional<WavLayout> layout;
  // Each pass moves on by at least the 8 header bytes, so chunks of size 0 cannot hold up the
  // loop.
  for (qint64 at = kRiffHeaderBytes; at + kChunkHeaderBytes <= end;) {
    const QByteArray id = file.mid(at, 4);
    const qint64 size = Le32At(file, at + 4);
    const qint64 body = at + kChunkHeaderBytes;
    if (size > end - body) return std::nullopt;
    if (id == "fmt ") {
      layout = ReadFormat(file, body, size);
      if (!layout) return std::nullopt;
    } else if (id == "data") {
      // The samples must follow the format that describes them.
      if (!layout) return std::nullopt;
      layout->dataBytes = size;
      return layout;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}
