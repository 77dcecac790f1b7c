#pragma once

#include <SDL.h>

#include <QtGlobal>

// The layout of a sound's samples, which the audio device is opened in: the device then
// takes the samples as they are, and the queue holds each sound once, in its own format.
struct SampleFormat {
  int rate = 0;  // frames a second
  SDL_AudioFormat format = 0;
  int channels = 0;

  bool operator==(const SampleFormat&) const = default;
  Uint32 FrameBytes() const { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }
};

// How long bytes of samples in format play, rounded up to the next millisecond.
int PlayingMs(qint64 bytes, const SampleFormat& format);

// Plays the samples from their start, cutting off what plays; the device keeps its own
// copy of them. Where no device opens, nothing is heard.
void PlayOnDevice(const SampleFormat& format, const Uint8* samples, Uint32 bytes);

// SDL is needed again only by the next sound, unless one is playing now.
void LetSdlGoUnlessPlaying();
