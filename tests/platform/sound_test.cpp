// sndPlaySoundA: a waiting sound holds for its length, a returning one returns at once,
// and a file that is missing or no WAV plays the default sound without an error. The
// same tests run twice, once with SDL's dummy audio device and once with no device at
// all (SDL_AUDIODRIVER=none), as on a machine without sound; the test program sets the
// dummy driver itself, whatever other driver the shell it is started from names.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <optional>

#include "DataFile.h"
#include "Sound.h"
#include "TestSupport.h"
#include "WavFile.h"

namespace {

constexpr int kFixtureMs = 400;
constexpr qint64 kAtOnceMs = 100;
constexpr qint64 kGenerousSlackMs = 1500;

QByteArray Declared(const WavHeader& h) {
  return WavWith(h, QByteArray(h.actual, '\x10'));
}

// Milliseconds that sndPlaySoundA(path, flags) takes; played tells whether the file
// itself was played.
qint64 TimePlay(const QByteArray& path, unsigned flags, bool& played) {
  QElapsedTimer elapsed;
  elapsed.start();
  played = sndPlaySoundA(path.constData(), flags);
  return elapsed.elapsed();
}

class SoundTest : public ::testing::Test {
 protected:
  // Paths are handed over in the file system's encoding of names.
  QByteArray Fixture(const QString& name, const QByteArray& bytes) {
    dir_.Write(name, bytes);
    return QFile::encodeName(dir_.Path(name));
  }
  QByteArray Wav400() { return Fixture("se400.wav", Wav({44100, 2, 16}, kFixtureMs)); }
  QByteArray Missing() { return QFile::encodeName(dir_.Path("missing.wav")); }

  FixtureDir dir_;
};

TEST_F(SoundTest, LengthOfTheFixtureInEveryFormat) {
  const WavFormat formats[] = {{44100, 2, 16}, {22050, 1, 16}, {11025, 1, 8}, {48000, 2, 16}};
  for (const WavFormat& f : formats) {
    SCOPED_TRACE(testing::Message() << f.rate << " Hz, " << f.channels << " ch, " << f.bits);
    const QByteArray path = Fixture("format.wav", Wav(f, kFixtureMs));
    EXPECT_NEAR(SoundLengthMs(path.constData()), kFixtureMs, 5);
  }
}

TEST_F(SoundTest, SyncHoldsForTheSoundsLength) {
  const QByteArray path = Wav400();
  bool played = false;
  const qint64 ms = TimePlay(path, SND_SYNC, played);
  EXPECT_TRUE(played);
  EXPECT_GE(ms, kFixtureMs);
  EXPECT_LT(ms, kFixtureMs + kGenerousSlackMs);
}

TEST_F(SoundTest, AsyncReturnsAtOnce) {
  const QByteArray path = Wav400();
  bool played = false;
  const qint64 first = TimePlay(path, SND_ASYNC, played);
  EXPECT_TRUE(played);
  EXPECT_LT(first, kAtOnceMs);
  // A second sound cuts into the first without waiting for it.
  const qint64 second = TimePlay(path, SND_ASYNC, played);
  EXPECT_LT(second, kAtOnceMs);
}

TEST_F(SoundTest, FileIsFoundWhateverCharactersItsPathHolds) {
  // A Japanese name as a script writes it (ソ and 表 end in the byte of "\" in code page
  // 932), and folders with characters that code page 932 lacks.
  for (const QString& name :
       {QStringLiteral("効果音ソ表"), QStringLiteral("müller/ベル"), QStringLiteral("Ærø ☃/se")}) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray path = Fixture(name, Wav({22050, 1, 16}, 50));
    bool played = false;
    TimePlay(path, SND_SYNC, played);
    EXPECT_TRUE(played);
  }
}

TEST_F(SoundTest, MissingOrBrokenFilePlaysTheDefaultSound) {
  QByteArray truncated = Wav({22050, 1, 16}, kFixtureMs).left(30);
  QByteArray notPcm = Wav({22050, 1, 16}, kFixtureMs);
  notPcm[20] = 0x55;  // the format code of MPEG layer 3, which SDL does not decode
  const std::pair<const char*, QByteArray> cases[] = {
      {"missing", Missing()},
      {"no WAV", Fixture("text.wav", "this is no sound")},
      {"empty", Fixture("empty.wav", "")},
      {"truncated", Fixture("truncated.wav", truncated)},
      {"not PCM", Fixture("mp3.wav", notPcm)},
      {"a folder", QFile::encodeName(dir_.Path())},
  };
  const int chimeMs = SoundLengthMs(Missing().constData());
  EXPECT_GT(chimeMs, 100) << "the default sound is too short to be heard";
  EXPECT_LT(chimeMs, 2000);
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SoundLengthMs(path.constData()), chimeMs);
    bool played = true;
    qint64 ms = 0;
    EXPECT_NO_THROW(ms = TimePlay(path, SND_SYNC, played));
    EXPECT_FALSE(played);
    EXPECT_GE(ms, chimeMs);
    EXPECT_LT(ms, chimeMs + kGenerousSlackMs);
    EXPECT_NO_THROW(ms = TimePlay(path, SND_ASYNC, played));
    EXPECT_FALSE(played);
    EXPECT_LT(ms, kAtOnceMs);
  }
}

// A device left open is fed silence and SDL's audio subsystem watches for new devices,
// both waking the program many times a second while it waits for the player. Once a sound
// has played out neither runs; where no device opens, the subsystem is not left up either.
TEST_F(SoundTest, NothingOfTheAudioOutputRunsOnceASoundHasPlayedOut) {
  const bool hasDevice = qgetenv("SDL_AUDIODRIVER") == "dummy";
  const auto outputUp = [] { return SDL_WasInit(SDL_INIT_AUDIO) != 0; };
  for (int sound = 0; sound < 2; ++sound) {
    bool played = false;
    TimePlay(Wav400(), SND_ASYNC, played);
    EXPECT_EQ(outputUp(), hasDevice) << "while the sound " << sound << " plays";
    for (int waited = 0; outputUp() && waited < kFixtureMs + kGenerousSlackMs; waited += 50) {
      RunEventsFor(50);
    }
    EXPECT_FALSE(outputUp()) << "after the sound " << sound << " has played out";
  }
}

// The device is opened in each sound's own format and given its samples as they are: SDL's
// disk driver writes what the device plays to a file, read back here. A sound of another
// format than the one playing opens the device anew, which starts the file again.
TEST_F(SoundTest, TheDevicePlaysEachSoundInItsOwnFormat) {
  if (qgetenv("SDL_AUDIODRIVER") == "none") GTEST_SKIP() << "the run with no device";
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  const QString output = dir_.Path("played.raw");
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
  // The tests after this one play on the driver of the run again, also when this one fails.
  const auto restore = qScopeGuard([driver] {
    qputenv("SDL_AUDIODRIVER", driver);
    qunsetenv("SDL_DISKAUDIOFILE");
  });
  const WavFormat formats[][2] = {
      {{22050, 1, 16}, {44100, 2, 16}},
      {{44100, 2, 16}, {11025, 1, 8}},
  };
  for (const auto& [cutOff, played] : formats) {
    SCOPED_TRACE(testing::Message() << played.rate << " Hz, " << played.channels << " ch, "
                                    << played.bits << " bits after " << cutOff.rate << " Hz");
    bool found = false;
    TimePlay(Fixture("first.wav", Wav(cutOff, kFixtureMs)), SND_ASYNC, found);
    const QByteArray wav = Wav(played, 150);
    TimePlay(Fixture("second.wav", wav), SND_ASYNC, found);
    for (int waited = 0; SDL_WasInit(SDL_INIT_AUDIO) && waited < kFixtureMs + kGenerousSlackMs;
         waited += 50) {
      RunEventsFor(50);
    }
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "the sound has not played out";
    const QByteArray samples = wav.mid(wav.indexOf("data") + 8);
    const std::optional<QByteArray> heard = ReadDataFile(output, 1 << 20);
    ASSERT_TRUE(heard) << "the device wrote nothing";
    const char silence = played.bits == 8 ? '\x80' : '\0';
    EXPECT_EQ(heard->left(samples.size()), samples);
    EXPECT_EQ(heard->mid(samples.size()).count(silence), heard->size() - samples.size())
        << "only silence follows the sound";
  }
}

// Headers that declare what no device plays, or more than the file holds: each plays the
// default sound, and a waiting one holds no longer than that sound.
TEST_F(SoundTest, UnplayableHeadersPlayTheDefaultSound) {
  const std::pair<const char*, WavHeader> cases[] = {
      {"1 Hz, 4 KB", {.rate = 1, .actual = 4096}},
      {"1 Hz, 1 MB", {.rate = 1, .actual = 1 << 20}},
      {"100 Hz, 1 MB", {.rate = 100, .actual = 1 << 20}},
      {"7999 Hz", {.rate = 7999}},
      {"4 GHz", {.rate = 4'000'000'000u}},
      {"no channels", {.channels = 0}},
      {"65535 channels", {.channels = 65535, .blockAlign = 0}},
      {"12-bit samples", {.bits = 12}},
      {"0-bit samples", {.bits = 0, .blockAlign = 0}},
      {"block alignment off", {.blockAlign = 3}},
      {"data beyond the file", {.declared = 1 << 30}},
      {"64-bit floats", {.code = 3, .bits = 64}},
      {"A-law", {.code = 6, .bits = 8}},
      {"longer than a sound may play", {.rate = 8000, .bits = 8, .actual = 4 << 20}},
  };
  const int chimeMs = SoundLengthMs(Missing().constData());
  for (const auto& [name, header] : cases) {
    SCOPED_TRACE(name);
    const QByteArray path = Fixture("declared.wav", Declared(header));
    EXPECT_EQ(SoundLengthMs(path.constData()), chimeMs);
    bool played = true;
    qint64 ms = 0;
    EXPECT_NO_THROW(ms = TimePlay(path, SND_SYNC, played));
    EXPECT_FALSE(played);
    EXPECT_LT(ms, chimeMs + kGenerousSlackMs);
  }
}

// The sample formats the device plays after conversion, each as long as it really is.
TEST_F(SoundTest, EverySampleFormatPlaysForItsLength) {
  const std::pair<const char*, WavHeader> cases[] = {
      {"8-bit", {.rate = 8000, .bits = 8, .actual = 8000}},
      {"24-bit", {.rate = 48000, .bits = 24, .actual = 48000 * 3 / 4}},
      {"32-bit", {.channels = 2, .rate = 32000, .bits = 32, .actual = 32000 * 8 / 2}},
      {"float", {.code = 3, .rate = 44100, .bits = 32, .actual = 44100 * 4 / 5}},
      {"6 channels", {.channels = 6, .rate = 22050, .actual = 22050 * 12 / 10}},
  };
  const std::array<int, 5> lengthsMs = {1000, 250, 500, 200, 100};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].first);
    const QByteArray path = Fixture("format.wav", Declared(cases[i].second));
    EXPECT_NEAR(SoundLengthMs(path.constData()), lengthsMs[i], 2);
  }
}

// Special files where a sound should be: none is read, none holds the window.
TEST_F(SoundTest, SpecialFilesPlayTheDefaultSound) {
  const int chimeMs = SoundLengthMs(Missing().constData());
  for (const SpecialFile& file : MakeSpecialFiles(dir_, kMostSoundBytesOnDisk + 1)) {
    SCOPED_TRACE(file.what);
    bool played = true;
    const qint64 ms = TimePlay(QFile::encodeName(file.path), SND_SYNC, played);
    EXPECT_FALSE(played);
    EXPECT_LT(ms, chimeMs + kGenerousSlackMs);
  }
}

// Guards the two runs: each really has the device, or no device, that it claims.
TEST_F(SoundTest, UsesTheAudioDriverAskedFor) {
  bool played = false;
  TimePlay(Wav400(), SND_ASYNC, played);
  const QByteArray asked = qgetenv("SDL_AUDIODRIVER");
  const char* current = SDL_GetCurrentAudioDriver();
  if (asked == "none") {
    EXPECT_EQ(current, nullptr) << current;
  } else if (!asked.isEmpty()) {
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(QByteArray(current), asked);
  }
}

}  // namespace
