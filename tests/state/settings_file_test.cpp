// The settings file as players and machines leave it: files written by hand or by other
// programs are read as far as they can be and keep every line through a save, and a
// disk with little room left either takes a save whole or keeps the old file byte for
// byte.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "GameState.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TestSupport.h"

namespace {

using SettingsMap = QMap<QString, QVariant>;

QString ConfigFolder() {
  return QFileInfo(SettingsFilePath()).path();
}

QStringList FilesInConfigFolder() {
  return QDir(ConfigFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearSettingsStore(); }
  void TearDown() override { ClearSettingsStore(); }
};

// Each file is read as QSettings reads it, and a progress write changes that one value:
// every other byte stays.
struct OddFile {
  const char* name;
  QByteArray text;
  int16_t progress;      // what ReadProgress finds
  QString charaName;     // what LoadSettings finds
  QByteArray afterSave;  // the file after WriteProgress(4)
};

const OddFile kOddFiles[] = {
    {"UTF-8 byte-order mark and CR LF",
     "\xef\xbb\xbf[setting]\r\nChapter_no=3\r\nChara_nm=ミナ\r\n", 3, QStringLiteral("ミナ"),
     "\xef\xbb\xbf[setting]\r\nChapter_no=4\r\nChara_nm=ミナ\r\n"},
    {"stray bytes QSettings calls a format error",
     "[setting]\nChapter_no=2\n\x01\xfe junk\nChara_nm=リゼ\n", 2, QStringLiteral("リゼ"),
     "[setting]\nChapter_no=4\n\x01\xfe junk\nChara_nm=リゼ\n"},
    {"foreign groups, comments, a list",
     "; kept by hand\n[General]\nwindow=1\n\n[other]\nlist=a, b\n[setting]\nChapter_no=1 ; "
     "reached\n",
     1, QStringLiteral("エルネオ"),
     "; kept by hand\n[General]\nwindow=1\n\n[other]\nlist=a, b\n[setting]\nChapter_no=4; "
     "reached\n"},
    {"blanks around names", "[ setting ]\n  Chapter_no = 3\n\tChara_nm = \" 名 \"\n", 3,
     QStringLiteral(" 名 "), "[ setting ]\n  Chapter_no =4\n\tChara_nm = \" 名 \"\n"},
    {"no setting group, no line end", "[other]\nk=v", 0, QStringLiteral("エルネオ"),
     "[other]\nk=v\n\n[setting]\nChapter_no=4\n"},
    {"the group twice: the later value holds",
     "[setting]\nChapter_no=1\n[other]\nx=1\n[setting]\nChapter_no=2\n", 2,
     QStringLiteral("エルネオ"),
     "[setting]\nChapter_no=4\n[other]\nx=1\n[setting]\nChapter_no=4\n"},
    {"escaped key and a value over two lines", "[setting]\nChapter%5Fno=3\nChara_nm=ab\\\ncd\n", 3,
     QStringLiteral("abcd"), "[setting]\nChapter%5Fno=4\nChara_nm=ab\\\ncd\n"},
    {"key missing in a sorted group", "[setting]\nChara_nm=x\nSound_use=0\n", 0,
     QStringLiteral("x"), "[setting]\nChapter_no=4\nChara_nm=x\nSound_use=0\n"},
    {"Japanese group and keys of others", "[%U8A2D%U5B9A]\n%U540D=値\n[setting]\nMessage_speed=2\n",
     0, QStringLiteral("エルネオ"),
     "[%U8A2D%U5B9A]\n%U540D=値\n[setting]\nChapter_no=4\nMessage_speed=2\n"},
};

TEST_F(SettingsFileTest, OddFilesAreReadAndKeepEveryOtherByteThroughASave) {
  for (const OddFile& c : kOddFiles) {
    SCOPED_TRACE(c.name);
    WriteSettingsFile(c.text);
    const SettingsMap before = SettingsInFile(SettingsFilePath());
    EXPECT_EQ(ReadProgress(), c.progress);
    LoadSettings();
    EXPECT_EQ(Game().CharaName, c.charaName);

    EXPECT_EQ(ErrorNumberOf([] { WriteProgress(4); }), 0) << "the write itself succeeds";
    EXPECT_EQ(SettingsFileContents(), c.afterSave);
    SettingsMap expected = before;
    expected.insert("setting/Chapter_no", "4");
    EXPECT_EQ(SettingsInFile(SettingsFilePath()), expected);

    // A whole save over it drops nothing either.
    EXPECT_EQ(ErrorNumberOf([] { SaveSettings(); }), 0);
    const SettingsMap after = SettingsInFile(SettingsFilePath());
    for (auto it = before.begin(); it != before.end(); ++it) {
      if (!it.key().startsWith("setting/")) {
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
      }
    }
    EXPECT_EQ(after.value("setting/Chapter_no"), "4");
    EXPECT_EQ(after.value("setting/Chara_nm"), c.charaName);
    EXPECT_EQ(FilesInConfigFolder(), QStringList{"mf_noctil.ini"});
  }
}

// A missing config folder is made; one that cannot be written keeps the file as it was.
TEST_F(SettingsFileTest, MissingConfigFolderIsMade) {
  const QString folder = ConfigFolder();
  ASSERT_TRUE(QDir(folder).removeRecursively());
  EXPECT_EQ(ReadProgress(), 0);
  EXPECT_FALSE(QFileInfo::exists(folder)) << "reading writes nothing";
  EXPECT_EQ(ErrorNumberOf([] { WriteProgress(2); }), 0);
  EXPECT_EQ(SettingsFileContents(), "[setting]\nChapter_no=2\n");
}

// Root on a small tmpfs of its own: the free space is set from 0 to 16 KB in 1 KB steps
// (tmpfs hands out whole 4 KB pages, so levels within a page behave alike). At every level
// a save either completes, or is error 70 and the file is byte for byte as it was.
class FullDiskTest : public SettingsFileTest {
 protected:
  static constexpr int kMaxFreeKb = 16;
  void SetUp() override {
    SettingsFileTest::SetUp();
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    if (mount("tmpfs", QFile::encodeName(ConfigFolder()).constData(), "tmpfs", 0,
              "size=256k,mode=0700") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(QFile::encodeName(ConfigFolder()).constData(), MNT_DETACH);
    SettingsFileTest::TearDown();
  }
  static qint64 FreeBytes() {
    struct statvfs fs {};
    statvfs(QFile::encodeName(ConfigFolder()).constData(), &fs);
    return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_bsize);
  }
  // Fills the file system until about freeBytes are left.
  static void LeaveFree(qint64 freeBytes) {
    QFile filler(ConfigFolder() + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const qint64 bytes = FreeBytes() - freeBytes;
    if (bytes > 0) filler.write(QByteArray(bytes, 'f'));
  }
  bool mounted_ = false;
};

TEST_F(FullDiskTest, EverySaveCompletesOrKeepsTheOldFile) {
  // A foreign group of some KB, so that the new file needs a few pages.
  QByteArray old = "[setting]\nChapter_no=2\nChara_nm=ミナ\n\n[other]\n";
  for (int i = 0; old.size() < 6000; ++i) old += "line" + QByteArray::number(i) + "=値\n";
  const QString longName(400, u'長');
  int completed = 0;
  int refused = 0;
  for (int freeKb = 0; freeKb <= kMaxFreeKb; ++freeKb) {
    SCOPED_TRACE(freeKb);
    QFile::remove(ConfigFolder() + "/filler");
    WriteSettingsFile(old);
    LeaveFree(freeKb * 1024);
    const int error = ErrorNumberOf([&] { StoreCharaName(longName); });
    if (error == 0) {
      ++completed;
      EXPECT_EQ(SettingsInFile(SettingsFilePath()).value("setting/Chara_nm"), longName);
      EXPECT_EQ(SettingsInFile(SettingsFilePath()).value("other/line0"), "値");
    } else {
      ++refused;
      EXPECT_EQ(error, RuntimeError::kPermissionDenied);
      EXPECT_EQ(SettingsFileContents(), old);
    }
    EXPECT_EQ(FilesInConfigFolder(), QStringList({"filler", "mf_noctil.ini"}));
  }
  std::printf("%d of %d free-space levels took the save, %d showed error 70\n", completed,
              kMaxFreeKb + 1, refused);
  EXPECT_GT(completed, 0) << "with 16 KB free the save fits";
  EXPECT_GT(refused, 0) << "with nothing free it cannot";
}

// Root writes into folders without write permission, but not into a read-only file
// system: every kind of write is refused and the file stays; a save of what is stored
// already needs no write and succeeds.
TEST_F(FullDiskTest, ReadOnlyFileSystemRefusesEveryWrite) {
  const QByteArray old = "[setting]\nChapter_no=3\nChara_nm=ミナ\n";
  WriteSettingsFile(old);
  ASSERT_EQ(mount("tmpfs", QFile::encodeName(ConfigFolder()).constData(), "tmpfs",
                  MS_REMOUNT | MS_RDONLY, nullptr),
            0)
      << std::strerror(errno);
  EXPECT_EQ(ReadProgress(), 3);
  EXPECT_EQ(ErrorNumberOf([] { WriteProgress(4); }), RuntimeError::kPermissionDenied);
  EXPECT_EQ(ErrorNumberOf([] { SaveSettings(); }), RuntimeError::kPermissionDenied);
  EXPECT_EQ(ErrorNumberOf([] { StoreCharaName(QStringLiteral("新")); }),
            RuntimeError::kPermissionDenied);
  EXPECT_EQ(SettingsFileContents(), old);
  EXPECT_EQ(ErrorNumberOf([] { WriteProgress(3); }), 0) << "a save that changes nothing";
  EXPECT_EQ(FilesInConfigFolder(), QStringList{"mf_noctil.ini"});
  mount("tmpfs", QFile::encodeName(ConfigFolder()).constData(), "tmpfs", MS_REMOUNT, nullptr);
}

}  // namespace
