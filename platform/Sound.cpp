#include "Sound.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cmath>
#include <optional>
#include <vector>

#include "DataFile.h"
#include "SdlAudio.h"
#include "SoundDevice.h"
#include "WavHeader.h"

namespace {

// The longest a sound may play: about a minute and a half. A longer one plays the default
// sound instead, so that no header can hold the window for hours.
constexpr qint64 kLongestSoundMs = 95'000;

// A sound as it is played: its samples in their own format, and how long they play.
struct Samples {
  SampleFormat format;
  const Uint8* bytes = nullptr;  // none where there is nothing to play them with
  Uint32 size = 0;
  int lengthMs = 0;
};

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

SampleFormat FormatOf(const WavLayout& layout) {
  return {layout.rate, SdlFormatOf(layout), layout.channels};
}

// SDL reads the file on its own; what it found must be what the header check allowed.
bool SdlAgrees(const SDL_AudioSpec& format, Uint32 size, const WavLayout& layout) {
  const qint64 widened = layout.bitsPerSample == 24 ? layout.dataBytes / 3 * 4 : layout.dataBytes;
  return format.freq == layout.rate && format.channels == layout.channels &&
         format.format == SdlFormatOf(layout) && qint64{size} <= widened;
}

// A WAV file's samples as SDL's loader gives them, in the file's own format. They are
// SDL's, given back to it when this goes, which is before SDL itself is let go.
class WavSamples {
 public:
  explicit WavSamples(const QString& path) {
    std::optional<QByteArray> file = ReadDataFile(path, kMostSoundBytesOnDisk);
    if (!file) return;
    const std::optional<WavLayout> layout = PlayableWavLayout(*file);
    if (!layout || layout->Frames() * 1000 > kLongestSoundMs * layout->rate) return;
    const SampleFormat format = FormatOf(*layout);
    sdl_ = Sdl();
    if (sdl_ == nullptr) {  // nothing to play it with, but a waiting sound holds for its length
      samples_ =
          Samples{format, nullptr, 0, PlayingMs(layout->Frames() * format.FrameBytes(), format)};
      return;
    }
    SDL_RWops* rw = sdl_->RWFromConstMem(file->constData(), static_cast<int>(file->size()));
    if (!rw) return;
    SDL_AudioSpec loaded;
    Uint32 size = 0;
    if (!sdl_->LoadWAV_RW(rw, 1, &loaded, &data_, &size)) return;
    file.reset();  // SDL holds the samples now
    if (SdlAgrees(loaded, size, *layout)) {
      samples_ = Samples{format, data_, size, PlayingMs(size, format)};
    }
  }
  ~WavSamples() {
    if (data_ != nullptr) sdl_->FreeWAV(data_);
  }
  WavSamples(const WavSamples&) = delete;
  WavSamples& operator=(const WavSamples&) = delete;

  // Nothing when the file is missing, no playable WAV or longer than a sound may be.
  const std::optional<Samples>& Playable() const { return samples_; }

 private:
  const SdlAudio* sdl_ = nullptr;
  Uint8* data_ = nullptr;
  std::optional<Samples> samples_;
};

// The default sound: a short two-note chime of our own, made once, at the story's own
// rate and in mono, so that the device opened for the story's sounds plays it as it is.
constexpr SampleFormat kChimeFormat{22050, AUDIO_S16SYS, 1};

const Samples& DefaultChime() {
  static const std::vector<Sint16> chime = [] {
    constexpr double kNotes[] = {1318.51, 1046.50};  // E6 then C6
    constexpr double kNoteSeconds = 0.18;
    constexpr double kAttackSeconds = 0.0018;
    constexpr int kRate = kChimeFormat.rate;
    const int noteFrames = static_cast<int>(kNoteSeconds * kRate);
    std::vector<Sint16> samples;
    for (double frequency : kNotes) {
      for (int i = 0; i < noteFrames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::exp(-t * 14.0) * std::min(1.0, t / kAttackSeconds);
        samples.push_back(
            static_cast<Sint16>(9000.0 * envelope * std::sin(2 * M_PI * frequency * t)));
      }
    }
    return samples;
  }();
  static const Samples samples = [] {
    const auto size = static_cast<Uint32>(chime.size() * sizeof(Sint16));
    return Samples{kChimeFormat, reinterpret_cast<const Uint8*>(chime.data()), size,
                   PlayingMs(size, kChimeFormat)};
  }();
  return samples;
}

// Plays the sound at path, or the default sound; answers how long it plays and whether it
// was the file itself.
int Play(const char* path, bool& played, bool audible) {
  int lengthMs = 0;
  {
    const WavSamples wav(QFile::decodeName(path));
    played = wav.Playable().has_value();
    const Samples& samples = played ? *wav.Playable() : DefaultChime();
    if (audible && samples.bytes != nullptr)
      PlayOnDevice(samples.format, samples.bytes, samples.size);
    lengthMs = samples.lengthMs;
  }
  LetSdlGoUnlessPlaying();
  return lengthMs;
}

void HoldFor(int milliseconds) {
  QElapsedTimer elapsed;
  elapsed.start();
  for (qint64 left = milliseconds; left > 0; left = milliseconds - elapsed.elapsed()) {
    QThread::msleep(static_cast<unsigned long>(left));
  }
}

}  // namespace

bool sndPlaySoundA(const char* path, unsigned flags) {
  bool played = false;
  const int lengthMs = Play(path, played, true);
  if ((flags & SND_ASYNC) == 0) HoldFor(lengthMs);
  return played;
}

int SoundLengthMs(const char* path) {
  bool played = false;
  return Play(path, played, false);
}
