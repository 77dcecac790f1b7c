// The name, the display settings and the progress in the settings store: what each of
// the operations reads and writes, in memory and in the file, the file's exact text, and
// that a fault leaves the file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>

#include "GameState.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "TestSupport.h"

namespace {

// Runs the settings operations against the one settings file of the process and judges each twice:
// by the shared state that Game() returns, and by the file's bytes or a separate QSettings parse
// of them. The fixture clears the store and fills the state with sentinels before a case. A case
// then seeds the file or the memory, calls an operation and compares both sides. The later cases
// pass the three writing operations through a list, so that each obstacle (folder permissions, a
// size limit, a folder or a file in the way) meets them all.
const QByteArray kNewGameFile =
    "[setting]\n"
    "Chara_nm=エルネオ\n"
    "Message_speed=1\n"
    "Message_timer=3\n"
    "Message_type=0\n"
    "Sound_use=1\n";

// A store as a player might leave it: progress, a name of their own, all settings changed.
const QByteArray kPlayedFile =
    "[setting]\n"
    "Chapter_no=3\n"
    "Chara_nm=ミナ\n"
    "Message_speed=2\n"
    "Message_timer=7\n"
    "Message_type=1\n"
    "Sound_use=0\n";

// Every field of the shared state set to a value no operation puts there, so that a
// field an operation touches by mistake shows.
void FillWithSentinels() {
  GameState& g = Game();
  g.CurChapter = 4;
  g.CharaName = QStringLiteral("sentinel");
  // The four numbers differ from one another and from the values the cases store, so a field left
  // unloaded or filled from another field's key shows.
  g.MsgSpeed = 99;
  g.MsgType = 98;
  g.MsgTimer = 97;
  g.SoundUse = 96;
  g.ReplayMode = 1;
  // Clears what an earlier case may have left. Entries 0 and 20 then get different marks, and
  // these two are the ones checked later.
  g.SpriteIds.fill(0);
  g.SpriteIds[0] = 11;
  g.SpriteIds[20] = 12;
  g.SpriteMax = 5;
  g.KeyColor = 0x123456;
}

// CurChapter and ReplayMode are left out: ResetSettings sets them to 0, while loading and saving
// leave them, so the cases check those two themselves.
void ExpectSentinelsBesidesSettings() {
  const GameState& g = Game();
  EXPECT_EQ(g.SpriteIds[0], 11);
  EXPECT_EQ(g.SpriteIds[20], 12);
  EXPECT_EQ(g.SpriteMax, 5);
  EXPECT_EQ(g.KeyColor, 0x123456u);
}

// The arguments run speed, type, timer, sound, but the file lists timer before type. kNewGameFile
// therefore reads here as 1, 0, 3, 1.
void ExpectSettings(const QString& name, int speed, int type, int timer, int sound) {
  const GameState& g = Game();
  EXPECT_EQ(g.CharaName, name);
  EXPECT_EQ(g.MsgSpeed, speed);
  EXPECT_EQ(g.MsgType, type);
  EXPECT_EQ(g.MsgTimer, timer);
  EXPECT_EQ(g.SoundUse, sound);
}

// Changes memory only, with the arguments in the order of ExpectSettings. The file stays as it is
// until a case calls a writing operation.
void SetSettings(const QString& name, int16_t speed, int16_t type, int16_t timer, int16_t sound) {
  GameState& g = Game();
  g.CharaName = name;
  g.MsgSpeed = speed;
  g.MsgType = type;
  g.MsgTimer = timer;
  g.SoundUse = sound;
}

// The settings file read by an INI reader of its own rather than by the code under test.
std::unique_ptr<QSettings> ParsedFile() {
  // Each call makes a new reader, so call it after the write it is to check.
  return std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The file outlives a case and the state is shared by the process, so both are put into a known
  // condition here.
  void SetUp() override {
    ClearSettingsStore();
    FillWithSentinels();
  }
  void TearDown() override { ClearSettingsStore(); }
};

TEST_F(SettingsStoreTest, FirstRunWithEmptyStoreGivesDefaultsAndWritesNothing) {
  LoadSettings();
  ExpectSettings(QStringLiteral("エルネオ"), 1, 0, 3, 1);
  EXPECT_EQ(ReadProgress(), 0);
  // Checked after both reads, so neither LoadSettings nor ReadProgress may create the file.
  EXPECT_FALSE(QFileInfo::exists(SettingsFilePath())) << SettingsFileContents().toStdString();
}

TEST_F(SettingsStoreTest, NewGameSettingsSavedAsExactText) {
  ResetSettings();
  SaveSettings();
  EXPECT_EQ(SettingsFileContents(), kNewGameFile);

  auto file = ParsedFile();
  EXPECT_EQ(file->childGroups(), QStringList{"setting"});
  file->beginGroup("setting");
  EXPECT_EQ(file->childKeys(), QStringList({"Chara_nm", "Message_speed", "Message_timer",
                                            "Message_type", "Sound_use"}));
  const std::pair<const char*, QString> expected[] = {{"Chara_nm", QStringLiteral("エルネオ")},
                                                      {"Message_speed", "1"},
                                                      {"Message_type", "0"},
                                                      {"Message_timer", "3"},
                                                      {"Sound_use", "1"}};
  for (const auto& [key, text] : expected) {
    const QVariant value = file->value(key);
    // An INI value with an unquoted comma comes back from QSettings as a list. A plain string type
    // shows that the value was read as one text.
    EXPECT_EQ(value.typeId(), QMetaType::QString) << key << " is stored as text";
    EXPECT_EQ(value.toString(), text) << key;
  }
}

TEST_F(SettingsStoreTest, NumbersAreWrittenAsShortestDecimalText) {
  // Speed 0, type 1, timer 10, sound 0: the zeros must be written rather than dropped, and 10 must
  // keep both digits.
  SetSettings(QStringLiteral("名"), 0, 1, 10, 0);
  SaveSettings();
  EXPECT_EQ(SettingsFileContents(),
            "[setting]\nChara_nm=名\nMessage_speed=0\nMessage_timer=10\nMessage_type=1\n"
            "Sound_use=0\n");
}

TEST_F(SettingsStoreTest, WriteProgressWritesChapterNoAlone) {
  WriteProgress(1);
  EXPECT_EQ(SettingsFileContents(), "[setting]\nChapter_no=1\n");
  EXPECT_EQ(ReadProgress(), 1);

  // Over a full store it replaces that one value only.
  WriteSettingsFile(kPlayedFile);
  WriteProgress(5);
  // The expected text is the seeded file with one digit changed, so a lost key, a new order or a
  // changed line end fails the comparison.
  QByteArray expected = kPlayedFile;
  expected.replace("Chapter_no=3", "Chapter_no=5");
  EXPECT_EQ(SettingsFileContents(), expected);
  EXPECT_EQ(ReadProgress(), 5);
  EXPECT_EQ(Game().CurChapter, 4) << "the progress is read and written, never put in memory";
}

TEST_F(SettingsStoreTest, ResetSaveLoadRoundTrip) {
  SetSettings(QStringLiteral("ミナ"), 2, 1, 10, 0);
  SaveSettings();
  const QByteArray saved = SettingsFileContents();

  ResetSettings();
  ExpectSettings(QStringLiteral("エルネオ"), 1, 0, 3, 1);
  EXPECT_EQ(SettingsFileContents(), saved) << "ResetSettings is memory only";

  LoadSettings();
  ExpectSettings(QStringLiteral("ミナ"), 2, 1, 10, 0);
  EXPECT_EQ(SettingsFileContents(), saved) << "LoadSettings writes nothing";
}

TEST_F(SettingsStoreTest, AnyNameComesBackExactly) {
  // Each name holds something an INI file can take for its own syntax: outer blanks, commas,
  // comment signs, quotes, line breaks, backslashes, a section heading or percent escapes. A
  // leading ASCII @ matters because QSettings marks typed values that way, as in @Invalid(). The
  // last names try a character outside the 16-bit range, a byte-order mark and a null character.
  const QString names[] = {
      QStringLiteral("  山田 太郎  "),
      QStringLiteral("a,b,c"),
      QStringLiteral(" a, b "),
      QStringLiteral("a=b"),
      QStringLiteral(";not a comment"),
      QStringLiteral("#not a comment"),
      QStringLiteral("\"quoted\""),
      QStringLiteral("'single'"),
      QStringLiteral("line1\nline2"),
      QStringLiteral("cr\r\nlf\r"),
      QStringLiteral("back\\slash\\"),
      QStringLiteral("\\x30a8 \\n"),
      QStringLiteral("tab\there"),
      QStringLiteral("＠"),
      QStringLiteral("＠の友達＠"),
      QStringLiteral("@Invalid()"),
      QStringLiteral("@ByteArray(x)"),
      QStringLiteral("[setting]"),
      QStringLiteral("%41%"),
      QStringLiteral("ｶﾀｶﾅ～ソ表"),
      QStringLiteral("😀"),
      QStringLiteral("\uFEFF先頭に BOM"),
      QString(QChar(0)) + QStringLiteral("\uFEFFa1"),
  };
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    SetSettings(name, 1, 0, 3, 1);
    SaveSettings();
    // Without this the name set above would still be in memory, and a load that did nothing would
    // pass.
    Game().CharaName.clear();
    LoadSettings();
    EXPECT_EQ(Game().CharaName, name);
    // The program's own reader and writer could agree on a wrong escape, so a second reader must
    // find the same name.
    EXPECT_EQ(ParsedFile()->value("setting/Chara_nm").toString(), name);
    EXPECT_EQ(ParsedFile()->allKeys().size(), 5) << "the name spilled into other keys";
  }
}

TEST_F(SettingsStoreTest, StoredNumberThatIsNoNumberRaisesAndLeavesTheFile) {
  // The numbers must fit 16 bits: 40000 is above 32767 and -99999 below -32768, so both overflow.
  // Text that is not a plain whole number is a type mismatch, 1e2 included, and so is an empty
  // value, whether bare or written as two quotes.
  const struct {
    const char* key;
    const char* stored;
    int error;
  } cases[] = {
      {"Message_speed", "", RuntimeError::kTypeMismatch},
      {"Message_speed", "fast", RuntimeError::kTypeMismatch},
      {"Message_type", "True", RuntimeError::kTypeMismatch},
      {"Message_timer", "3 seconds", RuntimeError::kTypeMismatch},
      {"Message_timer", "40000", RuntimeError::kOverflow},
      {"Sound_use", "1e2", RuntimeError::kTypeMismatch},
      {"Sound_use", "\"\"", RuntimeError::kTypeMismatch},
      {"Chapter_no", "", RuntimeError::kTypeMismatch},
      {"Chapter_no", "x", RuntimeError::kTypeMismatch},
      {"Chapter_no", "-99999", RuntimeError::kOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    QByteArray file = kPlayedFile;
    // Cuts from the key up to, but not including, the line end. For the timer, Message_timer=7
    // becomes Message_timer=40000 and the other lines stay.
    const qsizetype at = file.indexOf(QByteArray(c.key) + "=");
    ASSERT_GE(at, 0);
    const qsizetype end = file.indexOf('\n', at);
    file.replace(at, end - at, QByteArray(c.key) + "=" + c.stored);
    WriteSettingsFile(file);

    // LoadSettings does not read Chapter_no, so a bad progress value can only show through
    // ReadProgress. The cast to void gives both branches of the conditional below the same type.
    const bool progress = QByteArray(c.key) == "Chapter_no";
    const int error = ErrorNumberOf([&] { progress ? void(ReadProgress()) : LoadSettings(); });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(SettingsFileContents(), file);
  }
}

TEST_F(SettingsStoreTest, StoredNumberOutsideItsRangeIsTakenUnchecked) {
  // These values fit 16 bits, which is all that loading asks of them. The blanks around 40 are
  // dropped, and the missing name takes its default.
  WriteSettingsFile(
      "[setting]\nChapter_no=9\nMessage_speed=-1\nMessage_timer= 40 \nMessage_type=2\n"
      "Sound_use=32767\n");
  LoadSettings();
  ExpectSettings(QStringLiteral("エルネオ"), -1, 2, 40, 32767);
  EXPECT_EQ(ReadProgress(), 9);
}

TEST_F(SettingsStoreTest, ResetSettingsTouchesTheNewGameFieldsAndNoStoredValue) {
  WriteSettingsFile(kPlayedFile);
  ResetSettings();
  ExpectSettings(QStringLiteral("エルネオ"), 1, 0, 3, 1);
  // The sentinels were 4 and 1, so a zero here was put there by ResetSettings. The stored progress
  // of 3 stays in the file.
  EXPECT_EQ(Game().CurChapter, 0);
  EXPECT_EQ(Game().ReplayMode, 0);
  ExpectSentinelsBesidesSettings();
  EXPECT_EQ(SettingsFileContents(), kPlayedFile);
}

TEST_F(SettingsStoreTest, LoadSettingsReadsFiveKeysAndLeavesChapterAndReplay) {
  WriteSettingsFile(kPlayedFile);
  LoadSettings();
  ExpectSettings(QStringLiteral("ミナ"), 2, 1, 7, 0);
  EXPECT_EQ(Game().CurChapter, 4) << "Chapter_no=3 must not be loaded";
  EXPECT_EQ(Game().ReplayMode, 1);
  ExpectSentinelsBesidesSettings();
  EXPECT_EQ(SettingsFileContents(), kPlayedFile);
}

TEST_F(SettingsStoreTest, SaveSettingsWritesFiveKeysAndNeverChapterNo) {
  WriteSettingsFile(kPlayedFile);
  // Memory says 1 and the file says 3, so a save that wrote the chapter would change the file's
  // text.
  Game().CurChapter = 1;
  SetSettings(QStringLiteral("ミナ"), 2, 1, 7, 0);
  SaveSettings();
  EXPECT_EQ(SettingsFileContents(), kPlayedFile) << "same values, same file";

  SetSettings(QStringLiteral("ユウ"), 0, 0, 1, 1);
  SaveSettings();
  EXPECT_EQ(SettingsFileContents(),
            "[setting]\nChapter_no=3\nChara_nm=ユウ\nMessage_speed=0\nMessage_timer=1\n"
            "Message_type=0\nSound_use=1\n");
  EXPECT_EQ(Game().CurChapter, 1);
  EXPECT_EQ(Game().ReplayMode, 1);
  ExpectSentinelsBesidesSettings();

  // Over an empty store, no Chapter_no appears.
  ClearSettingsStore();
  SaveSettings();
  EXPECT_FALSE(ParsedFile()->contains("setting/Chapter_no"));
  EXPECT_EQ(ParsedFile()->allKeys().size(), 5);
}

TEST_F(SettingsStoreTest, StoreCharaNameWritesTheNameAlone) {
  WriteSettingsFile(kPlayedFile);
  // All four numbers differ from those in the file, so writing more than the name, or loading the
  // rest on the way, would show.
  SetSettings(QStringLiteral("old"), 0, 0, 1, 1);
  StoreCharaName(QStringLiteral(" ソフィア "));
  EXPECT_EQ(Game().CharaName, QStringLiteral(" ソフィア "));
  QByteArray expected = kPlayedFile;
  // Blanks at the ends of an unquoted INI value are lost on reading, so such a name is stored in
  // quotes.
  expected.replace("Chara_nm=ミナ", "Chara_nm=\" ソフィア \"");
  EXPECT_EQ(SettingsFileContents(), expected);
  ExpectSettings(QStringLiteral(" ソフィア "), 0, 0, 1, 1);
}

// A file that cannot be written: every write raises an error, and the file keeps what it
// held before.
class UnwritableStoreTest : public SettingsStoreTest {
 protected:
  using Write = std::function<void()>;
  // SaveSettings takes the name from Game(), so callers set a long one there first. StoreCharaName
  // brings its own: 600 characters of 3 bytes each, 1800 bytes in UTF-8.
  static std::vector<std::pair<const char*, Write>> Writes() {
    return {{"SaveSettings", [] { SaveSettings(); }},
            {"WriteProgress", [] { WriteProgress(4); }},
            {"StoreCharaName", [] { StoreCharaName(QString(600, u'長')); }}};
  }
  static QString ConfigFolder() { return QFileInfo(SettingsFilePath()).path(); }
  // Long enough that any rewrite of it is longer than the size limit below.
  static QByteArray OldFile() {
    // WriteProgress swaps one digit for another and would leave kPlayedFile at 98 bytes, well
    // under the limit. With 300 characters of 3 bytes as the name the file has 992 bytes, so this
    // write meets the limit too.
    QByteArray file = kPlayedFile;
    file.replace("Chara_nm=ミナ", "Chara_nm=" + QString(300, u'古').toUtf8());
    return file;
  }
};

TEST_F(UnwritableStoreTest, ReadOnlyFolderRaisesAndKeepsTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  for (const auto& [name, write] : Writes()) {
    SCOPED_TRACE(name);
    WriteSettingsFile(OldFile());
    SetSettings(QString(600, u'長'), 0, 0, 1, 1);
    // Without write permission the folder takes no new file and no rename. The execute permission
    // stays, since files inside cannot be reached without it.
    ASSERT_TRUE(QFile::setPermissions(ConfigFolder(), QFile::ReadOwner | QFile::ExeOwner));
    const int error = ErrorNumberOf(write);
    // Given back before the checks, so that the next pass and the clearing in TearDown can change
    // the folder again.
    QFile::setPermissions(ConfigFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_NE(error, 0);
    EXPECT_EQ(SettingsFileContents(), OldFile());
  }
}

// Root ignores permissions but not a file size limit: the new file cannot be written in
// full, as on a full disk. The program ignores SIGXFSZ, so the write fails with EFBIG
// instead of killing it.
void UnderFileSizeLimit(rlim_t bytes, const std::function<void()>& action) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit limited = old;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again afterwards without being root. The limit holds for every file the process writes, hence
  // it surrounds the action alone.
  limited.rlim_cur = bytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  action();
  setrlimit(RLIMIT_FSIZE, &old);
}

TEST_F(UnwritableStoreTest, FileSizeLimitRaisesAndKeepsTheFile) {
  constexpr rlim_t kLimitBytes = 512;  // below the new settings file
  for (const auto& [name, write] : Writes()) {
    SCOPED_TRACE(name);
    WriteSettingsFile(OldFile());
    SetSettings(QString(600, u'長'), 0, 0, 1, 1);
    // Starts at a value the check below refuses: if the limit cannot be set, the action never runs
    // and the case still fails.
    int error = 0;
    UnderFileSizeLimit(kLimitBytes, [&] { error = ErrorNumberOf(write); });
    EXPECT_EQ(error, RuntimeError::kPermissionDenied);
    EXPECT_EQ(SettingsFileContents(), OldFile());
    EXPECT_EQ(QDir(ConfigFolder()).entryList(QDir::Files), QStringList{"mf_noctil.ini"})
        << "no half-written file is left behind";
  }
}

// A save that fits under the limit lands: no scratch room beyond the file is claimed.
TEST_F(UnwritableStoreTest, SaveThatFitsUnderAFileSizeLimitLands) {
  for (const auto& [name, write] : Writes()) {
    SCOPED_TRACE(name);
    WriteSettingsFile(OldFile());
    SetSettings(QString(600, u'長'), 0, 0, 1, 1);
    int error = -1;
    // The longest new file here has 1892 bytes: the 98 of kPlayedFile, less 6 for its old name,
    // plus 1800.
    UnderFileSizeLimit(4096, [&] { error = ErrorNumberOf(write); });
    EXPECT_EQ(error, 0);
    EXPECT_NE(SettingsFileContents(), OldFile());
    EXPECT_LT(SettingsFileContents().size(), 4096);
  }
}

// The settings path is a folder: nothing can be read or written there.
TEST_F(UnwritableStoreTest, SettingsPathThatIsAFolderRaises) {
  // The store was just cleared, so the path is free and a folder can take the file's name.
  ASSERT_TRUE(QDir().mkpath(SettingsFilePath()));
  for (const auto& [name, write] : Writes()) {
    SCOPED_TRACE(name);
    EXPECT_NE(ErrorNumberOf(write), 0);
  }
  // A missing file gives defaults, as on a first run, but a path that exists and cannot be read as
  // a file must raise an error.
  EXPECT_NE(ErrorNumberOf([] { LoadSettings(); }), 0);
  EXPECT_NE(ErrorNumberOf([] { ReadProgress(); }), 0);
  EXPECT_TRUE(QFileInfo(SettingsFilePath()).isDir());
  ASSERT_TRUE(QDir(SettingsFilePath()).removeRecursively());
}

// The config folder is a regular file, so the settings file would lie inside a file.
TEST_F(UnwritableStoreTest, ConfigFolderThatIsAFileRaises) {
  const QString folder = ConfigFolder();
  const QString away = folder + QStringLiteral(".away");
  // Moved aside rather than deleted, so the same folder can be put back at the end.
  ASSERT_TRUE(QDir().rename(folder, away));
  {
    // Opening for writing creates the empty file, and the end of this block closes it before the
    // writes are tried.
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  for (const auto& [name, write] : Writes()) {
    SCOPED_TRACE(name);
    EXPECT_NE(ErrorNumberOf(write), 0);
    EXPECT_TRUE(QFileInfo(folder).isFile());
    // The blocking file must stay empty: no operation may write its settings into it instead.
    EXPECT_EQ(QFileInfo(folder).size(), 0);
  }
  // The blocking file has to go first, because a folder cannot be renamed onto an existing file.
  QFile::remove(folder);
  ASSERT_TRUE(QDir().rename(away, folder));
}

}  // namespace
