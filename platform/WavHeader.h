#pragma once

#include <QByteArray>
#include <optional>

// What a WAV file's header declares about its samples, once it has been checked against
// the file itself.
struct WavLayout {
  int rate = 0;           // frames a second
  int channels = 0;       // samples a frame
  int bitsPerSample = 0;  // 8, 16, 24 or 32
  bool isFloat = false;   // 32-bit floating-point samples rather than integers
  qint64 dataBytes = 0;   // the bytes of the data chunk, all inside the file
  qint64 Frames() const { return dataBytes / (qint64{channels} * bitsPerSample / 8); }
};

// The lowest and highest rate a sound is played at. Below the lowest, a header is taken
// for a mistake or a trap (at 1 Hz a few KB of data would play for hours and convert to
// gigabytes), not for a sound.
constexpr int kLowestSoundRate = 8000;
constexpr int kHighestSoundRate = 192000;
constexpr int kMostSoundChannels = 8;

// The layout of a PCM WAV file (integer or floating-point samples, plain or in the
// extensible format), or nothing when the file is none, declares chunks or samples
// beyond its end, or declares a rate, channel count or sample size that is not
// playable. Compressed WAV formats are not played.
std::optional<WavLayout> PlayableWavLayout(const QByteArray& file);
