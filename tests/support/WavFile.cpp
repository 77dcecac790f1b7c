/*
 * Builds WAV files in memory. Wav computes the samples of a quiet 440 Hz tone and hands them to
 * WavWith, which writes a 44-byte header and appends the bytes. WavWith takes the header numbers
 * as given, so header and data can disagree.
 */
#include "WavFile.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>
#include <cmath>

QByteArray WavWith(const WavHeader& h, const QByteArray& samples) {
  // A negative blockAlign is derived: 2 channels of 16 bits give 4 bytes.
  const quint16 align = h.blockAlign >= 0 ? static_cast<quint16>(h.blockAlign)
                                          : static_cast<quint16>(h.channels * h.bits / 8);
  QByteArray wav;
  QDataStream out(&wav, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("RIFF", 4);
  // The 36 header bytes after this field, plus the real data size even when declared differs.
  out << quint32(36 + samples.size());
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << h.code << h.channels << h.rate << quint32(h.rate * align) << align
      << h.bits;
  out.writeRawData("data", 4);
  out << quint32(h.declared >= 0 ? h.declared : samples.size());
  out.writeRawData(samples.constData(), static_cast<int>(samples.size()));
  return wav;
}

QByteArray Wav(const WavFormat& f, int ms) {
  const int frames = f.rate * ms / 1000;
  QByteArray samples;
  for (int i = 0; i < frames; ++i) {
    const double value = std::sin(2 * M_PI * 440.0 * i / f.rate) * 0.3;
    for (int c = 0; c < f.channels; ++c) {
      if (f.bits == 8) {
        // 8-bit samples are unsigned around 128, here within 90 to 166.
        samples.append(static_cast<char>(128 + static_cast<int>(value * 127)));
      } else {
        const auto s = qToLittleEndian(static_cast<qint16>(value * 32767));
        samples.append(reinterpret_cast<const char*>(&s), 2);
      }
    }
  }
  return WavWith({.channels = static_cast<quint16>(f.channels),
                  .rate = static_cast<quint32>(f.rate),
                  .bits = static_cast<quint16>(f.bits)},
                 samples);
}
