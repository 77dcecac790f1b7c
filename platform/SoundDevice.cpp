#include "SoundDevice.h"

#include <QTimer>

#include "SdlAudio.h"

namespace {

// The device's buffer lasts this long at most, as 1024 frames do at 44.1 kHz, so that a
// sound starts as soon at every rate.
constexpr int kBufferFrames = 1024;
constexpr int kBufferRate = 44100;
constexpr int kFewestBufferFrames = 256;

// The audio device is open only while a sound plays. SDL feeds an open device silence once
// its queue is empty, paused or not, and keeps a thread looking for new devices while its
// audio subsystem is up: either would wake the program many times a second while it waits
// for the player. So the device is opened at each sound, and closed with the subsystem
// once the queue has played out, when SDL itself is let go too (its libraries cost some
// megabytes while loaded); where no device opens, the subsystem goes down at once and
// sound stays silent from then on.
struct AudioOutput {
  SDL_AudioDeviceID device = 0;
  SampleFormat format;  // of the open device
  bool unavailable = false;
  unsigned generation = 0;  // of the sound queued last
};

AudioOutput& Output() {
  static AudioOutput output;
  return output;
}

Uint16 BufferFramesAt(int rate) {
  int frames = kBufferFrames;
  while (frames > kFewestBufferFrames &&
         qint64{frames} * kBufferRate > qint64{kBufferFrames} * rate) {
    frames /= 2;
  }
  return static_cast<Uint16>(frames);
}

// Closes the open device and opens one in format, with the audio subsystem brought up
// first if need be. SDL converts on the way to a device that cannot take format itself,
// a buffer at a time.
void OpenDeviceIn(const SdlAudio& sdl, const SampleFormat& format) {
  AudioOutput& output = Output();
  if (output.device != 0) {
    sdl.CloseAudioDevice(output.device);
    output.device = 0;
  } else {
    // SDL's own handlers would swallow SIGINT and SIGTERM; the program ends on them.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
      output.unavailable = true;
      return;
    }
  }
  SDL_AudioSpec want{};
  want.freq = format.rate;
  want.format = format.format;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = BufferFramesAt(format.rate);
  output.device = sdl.OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  output.format = format;
  if (output.device == 0) {
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    output.unavailable = true;
  }
}

// The device open in format, opened now if need be; 0 when there is none.
SDL_AudioDeviceID DeviceIn(const SampleFormat& format) {
  AudioOutput& output = Output();
  if (output.unavailable) return 0;
  const SdlAudio* sdl = Sdl();
  if (sdl == nullptr) {
    output.unavailable = true;
    return 0;
  }
  if (output.device == 0 || !(output.format == format)) OpenDeviceIn(*sdl, format);
  return output.device;
}

// The check comes a little after the queued sound's end, so that the device's last buffer
// is heard, and looks again while sound is still queued.
constexpr int kDrainMarginMs = 100;

void CloseWhenDrained(unsigned generation, int afterMs) {
  QTimer::singleShot(afterMs + kDrainMarginMs, [generation] {
    AudioOutput& output = Output();
    if (output.device == 0 || generation != output.generation) return;
    if (const Uint32 queued = Sdl()->GetQueuedAudioSize(output.device)) {
      CloseWhenDrained(generation, PlayingMs(queued, output.format));
      return;
    }
    Sdl()->CloseAudioDevice(output.device);
    Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
    output.device = 0;
    UnloadSdl();
  });
}

}  // namespace

int PlayingMs(qint64 bytes, const SampleFormat& format) {
  const qint64 bytesPerSecond = qint64{format.rate} * format.FrameBytes();
  return static_cast<int>((bytes * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

void PlayOnDevice(const SampleFormat& format, const Uint8* samples, Uint32 bytes) {
  if (const SDL_AudioDeviceID device = DeviceIn(format)) {
    Sdl()->ClearQueuedAudio(device);
    Sdl()->QueueAudio(device, samples, bytes);
    Sdl()->PauseAudioDevice(device, 0);
    CloseWhenDrained(++Output().generation, PlayingMs(bytes, format));
  }
}

void LetSdlGoUnlessPlaying() {
  if (Output().device == 0) UnloadSdl();
}
