// A WAV file through the sound loader, played without waiting. However its header lies,
// the sound a waiting call would hold for is no longer than the file could play at the
// lowest rate a sound is played at, one byte a frame, or the default sound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Cp932.h"
#include "FuzzSupport.h"
#include "Sound.h"

namespace {

constexpr qint64 kLowestRate = 8000;

QByteArray soundPath;
int defaultSoundMs = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHeadlessProgram();
  soundPath = ToCp932(ScratchFolder() + QStringLiteral("/snd/fuzzed"));
  defaultSoundMs = SoundLengthMs(ToCp932(ScratchFolder() + QStringLiteral("/missing")).constData());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratchFile(QStringLiteral("snd/fuzzed"), InputBytes(data, size));
  sndPlaySoundA(soundPath.constData(), SND_ASYNC);
  const qint64 lengthMs = SoundLengthMs(soundPath.constData());
  const qint64 longestMs = static_cast<qint64>(size) * 1000 / kLowestRate + 1;
  if (lengthMs > longestMs && lengthMs != defaultSoundMs) {
    std::fprintf(stderr, "a %zu-byte file holds for %lld ms\n", size,
                 static_cast<long long>(lengthMs));
    std::abort();
  }
  return 0;
}
