#include "Sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "DataFile.h"
#include "SdlAudio.h"
#include "WavHeader.h"

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr SDL_AudioFormat kDeviceFormat = AUDIO_S16SYS;
constexpr qint64 kDeviceFrameBytes = kDeviceChannels * sizeof(Sint16);
// The most a sound may take in the device's format: about a minute and a half. A longer
// one plays the default sound instead, so that no header can make the program convert
// gigabytes or hold the window for hours.
constexpr qint64 kMostClipBytes = qint64{16} << 20;

// A sound ready for the device: PCM in the device's format, and how long it plays.
struct Clip {
  std::vector<Uint8> pcm;
  int lengthMs = 0;
};

struct FreeWithFree {
  void operator()(Uint8* memory) const { std::free(memory); }
};

int LengthMs(size_t bytes) {
  const size_t bytesPerSecond = size_t{kDeviceRate} * kDeviceChannels * sizeof(Sint16);
  return static_cast<int>((bytes * 1000 + bytesPerSecond - 1) / bytesPerSecond);
}

// Converts a WAV file's samples to the device format; false when SDL cannot.
bool ToDeviceFormat(const SdlAudio& sdl, const SDL_AudioSpec& format, const Uint8* data,
                    Uint32 size, Clip& clip) {
  SDL_AudioCVT cvt;
  if (sdl.BuildAudioCVT(&cvt, format.format, format.channels, format.freq, kDeviceFormat,
                        kDeviceChannels, kDeviceRate) < 0) {
    return false;
  }
  // SDL converts in place, in a buffer len_mult times the samples (16 times for the story's
  // 22 kHz mono). Left unfilled, it costs only what the conversion writes, and it is cut to
  // the result before the clip is made from it, so that a sound being made costs about
  // twice its converted size rather than len_mult times its own.
  cvt.len = static_cast<int>(size);
  std::unique_ptr<Uint8, FreeWithFree> buffer(static_cast<Uint8*>(
      std::malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult))));
  if (!buffer) return false;
  std::memcpy(buffer.get(), data, size);
  cvt.buf = buffer.get();
  if (cvt.needed && sdl.ConvertAudio(&cvt) < 0) return false;
  const size_t bytes = static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len);
  if (auto* cut = static_cast<Uint8*>(std::realloc(buffer.get(), std::max<size_t>(bytes, 1)))) {
    buffer.release();
    buffer.reset(cut);
  }
  clip.pcm.assign(buffer.get(), buffer.get() + bytes);
  clip.lengthMs = LengthMs(clip.pcm.size());
  return true;
}

// The bytes a sound of layout takes once converted to the device's rate and format.
qint64 DeviceBytesOf(const WavLayout& layout) {
  const qint64 frames = (layout.Frames() * kDeviceRate + layout.rate - 1) / layout.rate;
  return frames * kDeviceFrameBytes;
}

SDL_AudioFormat SdlFormatOf(const WavLayout& layout) {
  if (layout.isFloat) return AUDIO_F32LSB;
  switch (layout.bitsPerSample) {
    case 8:
      return AUDIO_U8;
    case 16:
      return AUDIO_S16LSB;
    default:  // 24-bit samples are widened to 32 bits as they are loaded
      return AUDIO_S32LSB;
  }
}

// SDL reads the file on its own; what it found must be what the header check allowed.
bool SdlAgrees(const SDL_AudioSpec& format, Uint32 size, const WavLayout& layout) {
  const qint64 widened = layout.bitsPerSample == 24 ? layout.dataBytes / 3 * 4 : layout.dataBytes;
  return format.freq == layout.rate && format.channels == layout.channels &&
         format.format == SdlFormatOf(layout) && qint64{size} <= widened;
}

bool LoadWav(const QString& path, Clip& clip) {
  const std::optional<QByteArray> bytes = ReadDataFile(path, kMostSoundBytesOnDisk);
  if (!bytes) return false;
  const std::optional<WavLayout> layout = PlayableWavLayout(*bytes);
  if (!layout || DeviceBytesOf(*layout) > kMostClipBytes) return false;
  const SdlAudio* sdl = Sdl();
  if (sdl == nullptr) {  // nothing to play it with, but a waiting sound holds for its length
    clip.lengthMs = LengthMs(static_cast<size_t>(DeviceBytesOf(*layout)));
    return true;
  }
  SDL_RWops* rw = sdl->RWFromConstMem(bytes->constData(), static_cast<int>(bytes->size()));
  if (!rw) return false;
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 size = 0;
  if (!sdl->LoadWAV_RW(rw, 1, &format, &data, &size)) return false;
  const bool converted =
      SdlAgrees(format, size, *layout) && ToDeviceFormat(*sdl, format, data, size, clip);
  sdl->FreeWAV(data);
  return converted;
}

// The default sound: a short two-note chime of our own, made once.
const Clip& DefaultChime() {
  static const Clip chime = [] {
    constexpr double kNotes[] = {1318.51, 1046.50};  // E6 then C6
    constexpr double kNoteSeconds = 0.18;
    const int noteFrames = static_cast<int>(kNoteSeconds * kDeviceRate);
    Clip clip;
    std::vector<Sint16> samples;
    for (double frequency : kNotes) {
      for (int i = 0; i < noteFrames; ++i) {
        const double t = static_cast<double>(i) / kDeviceRate;
        const double envelope = std::exp(-t * 14.0) * std::min(1.0, i / 80.0);
        const auto value =
            static_cast<Sint16>(9000.0 * envelope * std::sin(2 * M_PI * frequency * t));
        for (int c = 0; c < kDeviceChannels; ++c) samples.push_back(value);
      }
    }
    const auto* bytes = reinterpret_cast<const Uint8*>(samples.data());
    clip.pcm.assign(bytes, bytes + samples.size() * sizeof(Sint16));
    clip.lengthMs = LengthMs(clip.pcm.size());
    return clip;
  }();
  return chime;
}

// The audio device is open only while a sound plays. SDL feeds an open device silence once
// its queue is empty, paused or not, and keeps a thread looking for new devices while its
// audio subsystem is up: either would wake the program many times a second while it waits
// for the player. So the device is opened at each sound, and closed with the subsystem
// once the queue has played out, when SDL itself is let go too (its libraries cost some
// megabytes while loaded); where no device opens, the subsystem goes down at once and
// sound stays silent from then on.
struct AudioOutput {
  SDL_AudioDeviceID device = 0;
  bool unavailable = false;
  unsigned generation = 0;  // of the sound queued last
};

AudioOutput& Output() {
  static AudioOutput output;
  return output;
}

// The open device, opened now if need be; 0 when there is none.
SDL_AudioDeviceID OpenDevice() {
  AudioOutput& output = Output();
  if (output.device != 0 || output.unavailable) return output.device;
  const SdlAudio* sdl = Sdl();
  if (sdl == nullptr) {
    output.unavailable = true;
    return 0;
  }
  // SDL's own handlers would swallow SIGINT and SIGTERM; the program ends on them.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    output.unavailable = true;
    return 0;
  }
  SDL_AudioSpec want{};
  want.freq = kDeviceRate;
  want.format = kDeviceFormat;
  want.channels = kDeviceChannels;
  want.samples = 1024;
  output.device = sdl->OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (output.device == 0) {
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    output.unavailable = true;
  }
  return output.device;
}

// SDL is needed again only by the next sound.
void LetSdlGoUnlessPlaying() {
  if (Output().device == 0) UnloadSdl();
}

// The check comes a little after the queued sound's end, so that the device's last buffer
// is heard, and looks again while sound is still queued.
constexpr int kDrainMarginMs = 100;

void CloseWhenDrained(unsigned generation, int afterMs) {
  QTimer::singleShot(afterMs + kDrainMarginMs, [generation] {
    AudioOutput& output = Output();
    if (output.device == 0 || generation != output.generation) return;
    if (const Uint32 queued = Sdl()->GetQueuedAudioSize(output.device)) {
      CloseWhenDrained(generation, LengthMs(queued));
      return;
    }
    Sdl()->CloseAudioDevice(output.device);
    Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
    output.device = 0;
    UnloadSdl();
  });
}

Clip ClipFor(const char* path, bool& played) {
  Clip clip;
  played = LoadWav(QFile::decodeName(path), clip);
  return played ? clip : DefaultChime();
}

void HoldFor(int milliseconds) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (qint64 left = milliseconds; left > 0; left = milliseconds - elapsed.elapsed()) {
    QThread::msleep(static_cast<unsigned long>(left));
  }
}

// Plays the clip from its start, cutting off what plays; the device keeps its own copy of
// the samples, so the clip need not outlive this.
void Queue(const Clip& clip) {
  if (const SDL_AudioDeviceID device = OpenDevice()) {
    Sdl()->ClearQueuedAudio(device);
    Sdl()->QueueAudio(device, clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
    Sdl()->PauseAudioDevice(device, 0);
    CloseWhenDrained(++Output().generation, clip.lengthMs);
  }
  LetSdlGoUnlessPlaying();
}

}  // namespace

bool sndPlaySoundA(const char* path, unsigned flags) {
  bool played = false;
  const int lengthMs = [path, &played] {
    const Clip clip = ClipFor(path, played);
    Queue(clip);
    return clip.lengthMs;
  }();
  if ((flags & SND_ASYNC) == 0) HoldFor(lengthMs);
  return played;
}

int SoundLengthMs(const char* path) {
  bool played = false;
  const int lengthMs = ClipFor(path, played).lengthMs;
  LetSdlGoUnlessPlaying();
  return lengthMs;
}
