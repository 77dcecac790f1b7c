#pragma once

#include <QByteArray>
#include <QtGlobal>

struct WavFormat {
  int rate;
  int channels;
  int bits;
};

// A WAV file as its header declares it, whatever the data really holds: format code,
// channels, rate, bits, block alignment, the data chunk's declared size and the bytes
// that really follow.
struct WavHeader {
  quint16 code = 1;
  quint16 channels = 1;
  quint32 rate = 22050;
  quint16 bits = 16;
  int blockAlign = -1;   // -1: as channels and bits give it
  qint64 declared = -1;  // -1: the real size
  qint64 actual = 4410;
};

// The WAV file of header h with samples as its data.
QByteArray WavWith(const WavHeader& h, const QByteArray& samples);

// A PCM WAV file of a tone lasting ms.
QByteArray Wav(const WavFormat& f, int ms);
