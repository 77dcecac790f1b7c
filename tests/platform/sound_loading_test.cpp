// SDL and the audio libraries it pulls in cost memory from the moment they are loaded:
// they come at the first sound, not at start-up. This program links nothing of SDL, as
// the game does not.
#include <gtest/gtest.h>

#include <QFile>

#include "Sound.h"
#include "TestSupport.h"
#include "WavFile.h"

namespace {

bool SdlLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no /proc/self/maps";
  return maps.readAll().contains("libSDL2");
}

}  // namespace

TEST(SoundLoading, SdlIsLoadedAtTheFirstSoundAndNotBefore) {
  ASSERT_FALSE(SdlLoaded()) << "SDL is loaded before any sound";
  FixtureDir dir;
  dir.Write(QStringLiteral("se.wav"), Wav({44100, 2, 16}, 50));
  EXPECT_TRUE(
      sndPlaySoundA(QFile::encodeName(dir.Path(QStringLiteral("se.wav"))).constData(), SND_SYNC));
  EXPECT_TRUE(SdlLoaded());
}
