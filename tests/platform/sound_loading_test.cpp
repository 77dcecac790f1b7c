// SDL and the audio libraries it pulls in cost memory from the moment they are loaded:
// they come at the first sound, not at start-up. This program links nothing of SDL, as
// the game does not. Where SDL cannot be loaded the game is as silent as without an audio
// device, and a waiting sound still holds for its length.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "Sound.h"
#include "TestSupport.h"
#include "WavFile.h"

namespace {

constexpr int kSoundMs = 300;
// Set for the run of this program that finds no SDL it can load: the length the sound
// has where SDL is there.
constexpr char kLengthWithSdl[] = "MF_SOUND_LENGTH_WITH_SDL";

bool SdlLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no /proc/self/maps";
  return maps.readAll().contains("libSDL2");
}

QByteArray SoundIn(const FixtureDir& dir) {
  dir.Write(QStringLiteral("se.wav"), Wav({44100, 2, 16}, kSoundMs));
  return QFile::encodeName(dir.Path(QStringLiteral("se.wav")));
}

}  // namespace

// Loaded at a sound, and let go once it has played out, until the next one.
TEST(SoundLoading, SdlIsLoadedOnlyWhileASoundPlays) {
  if (qEnvironmentVariableIsSet(kLengthWithSdl)) GTEST_SKIP() << "the run without SDL";
  ASSERT_FALSE(SdlLoaded()) << "SDL is loaded before any sound";
  FixtureDir dir;
  const QByteArray sound = SoundIn(dir);
  const bool hasDevice = qgetenv("SDL_AUDIODRIVER") == "dummy";
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(sndPlaySoundA(sound.constData(), SND_ASYNC)) << "round " << round;
    EXPECT_EQ(SdlLoaded(), hasDevice) << "while the sound plays, round " << round;
    constexpr int kStepMs = 50;
    for (int waited = 0; SdlLoaded() && waited < kSoundMs + 2000; waited += kStepMs) {
      RunEventsFor(kStepMs);
    }
    EXPECT_FALSE(SdlLoaded()) << "once the sound has played out, round " << round;
  }
  EXPECT_GE(SoundLengthMs(sound.constData()), kSoundMs);
  EXPECT_FALSE(SdlLoaded()) << "after measuring a sound";
}

// The library the dynamic linker finds first is an empty file, as a broken installation
// would have it.
TEST(SoundLoading, WithoutALoadableSdlASoundIsSilentAndHoldsForItsLength) {
  if (!qEnvironmentVariableIsSet(kLengthWithSdl)) {
    FixtureDir dir;
    const int withSdl = SoundLengthMs(SoundIn(dir).constData());
    EXPECT_GE(withSdl, kSoundMs);
    dir.Write(QStringLiteral("lib/libSDL2-2.0.so.0"), QByteArray());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), dir.Path(QStringLiteral("lib")));
    environment.insert(QString::fromLatin1(kLengthWithSdl), QString::number(withSdl));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SoundLoading.WithoutALoadableSdl*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    return;
  }
  FixtureDir dir;
  const QByteArray sound = SoundIn(dir);
  EXPECT_EQ(SoundLengthMs(sound.constData()), qEnvironmentVariableIntValue(kLengthWithSdl));
  EXPECT_TRUE(sndPlaySoundA(sound.constData(), SND_SYNC));
  EXPECT_TRUE(sndPlaySoundA(sound.constData(), SND_ASYNC));
  EXPECT_FALSE(SdlLoaded());
}
