// Kills and end signals at random instants while a program saves progress and settings
// over a file with a large group of another program's: the file always parses, each key
// holds an old or a new value, every foreign line is kept, and the next start cleans up
// what a kill left and writes again. An end signal waits until the write is done, so it
// leaves nothing behind. Two programs saving at the same instants take turns: neither
// save undoes the other's. A save behind a copy stopped in the middle of its own fails
// with a reason after a while, and leaves the file as it was.
//
// MF_FAULT_TRIALS sets the number of trials of each kind (default below).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <optional>
#include <random>
#include <set>

#include "FileEditLock.h"
#include "StoreWriterValues.h"

extern char** environ;

namespace {

constexpr int kDefaultTrials = 20;
constexpr int kForeignLines = 6000;  // about 200 KB: a save takes long enough to be hit
constexpr int kLatestKillMs = 60;
// Every few trials the kill comes at a random instant from the start instead, so that it
// may also land before the first save or in the middle of starting up.
constexpr int kTrialsPerEarlyKill = 4;

const QByteArray kOldSettings =
    "[setting]\nChapter_no=0\nChara_nm=古い名前\nMessage_speed=1\nMessage_timer=3\n"
    "Message_type=0\nSound_use=1\n";

int Trials() {
  bool ok = false;
  const int trials = qEnvironmentVariableIntValue("MF_FAULT_TRIALS", &ok);
  return ok && trials > 0 ? trials : kDefaultTrials;
}

QByteArray ForeignGroup() {
  QByteArray group = "\n[other_program]\n";
  for (int i = 0; i < kForeignLines; ++i) {
    group += "entry" + QByteArray::number(i) + "=\"値 " + QByteArray::number(i * 7919) + "\"\n";
  }
  return group;
}

// The values each key may hold: the old one or one that store_writer writes.
std::map<QString, std::set<QString>> AllowedValues() {
  std::map<QString, std::set<QString>> allowed{
      {"Chapter_no", {"0"}},    {"Chara_nm", {QStringLiteral("古い名前")}},
      {"Message_speed", {"1"}}, {"Message_timer", {"3"}},
      {"Message_type", {"0"}},  {"Sound_use", {"1"}}};
  for (const StoreWriterRound& round : kStoreWriterRounds) {
    allowed["Chapter_no"].insert(QString::number(round.progress));
    allowed["Chara_nm"].insert(QString::fromUtf8(round.name));
    allowed["Message_speed"].insert(QString::number(round.speed));
    allowed["Message_timer"].insert(QString::number(round.timer));
    allowed["Message_type"].insert(QString::number(round.type));
    allowed["Sound_use"].insert(QString::number(round.sound));
  }
  return allowed;
}

// store_writer started with its own settings folder; waited for with waitpid, so that
// the test sees which signal ended it.
class Writer {
 public:
  enum class Errors { Shown, Captured };
  Writer(const QString& config, std::vector<const char*> modeAndArguments,
         Errors errors = Errors::Shown) {
    const QByteArray configVariable = "XDG_CONFIG_HOME=" + config.toLocal8Bit();
    std::vector<char*> environment;
    for (char** v = environ; *v; ++v) {
      if (std::strncmp(*v, "XDG_CONFIG_HOME=", 16) != 0) environment.push_back(*v);
    }
    environment.push_back(const_cast<char*>(configVariable.constData()));
    environment.push_back(nullptr);
    std::vector<char*> arguments{const_cast<char*>(MF_STORE_WRITER)};
    for (const char* argument : modeAndArguments) arguments.push_back(const_cast<char*>(argument));
    arguments.push_back(nullptr);
    int output[2] = {-1, -1};
    if (pipe(output) != 0) ADD_FAILURE() << "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (errors == Errors::Captured) {
      posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    }
    posix_spawn_file_actions_addclose(&actions, output[0]);
    if (posix_spawn(&pid_, MF_STORE_WRITER, &actions, nullptr, arguments.data(),
                    environment.data()) != 0) {
      ADD_FAILURE() << "cannot start " << MF_STORE_WRITER;
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    output_ = output[0];
  }
  // Until the first round of saves is done: from then on the writer does nothing but save.
  void WaitUntilSaving() const {
    char line[16] = {};
    const ssize_t got = read(output_, line, sizeof line - 1);
    ASSERT_GT(got, 0) << "the writer ended before its first save";
  }
  ~Writer() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    close(output_);
  }
  void Signal(int signal) const { kill(pid_, signal); }
  int Wait() {
    waitpid(pid_, &status_, 0);
    reaped_ = true;
    return status_;
  }
  // The status, or nothing when the writer is still running after timeout.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (waitpid(pid_, &status_, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      QThread::msleep(20);
    }
    reaped_ = true;
    return status_;
  }
  // Stopped by SIGSTOP once this returns.
  void Stop() {
    kill(pid_, SIGSTOP);
    int status = 0;
    waitpid(pid_, &status, WUNTRACED);
  }
  void Continue() const { kill(pid_, SIGCONT); }
  // What the writer printed, up to its end.
  QByteArray Output() const {
    QByteArray all;
    char chunk[256];
    for (ssize_t got; (got = read(output_, chunk, sizeof chunk)) > 0;) all.append(chunk, got);
    return all;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

class StoreKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(config_.isValid());
    foreign_ = ForeignGroup();
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kOldSettings + foreign_);
    seed_ = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    random_.seed(seed_);
    std::printf("random seed %u\n", seed_);
  }
  QString SettingsFile() const { return config_.filePath("mf_noctil.ini"); }
  // Whether some program holds the lock of a save now.
  bool SaveLockIsHeld() const {
    const int fd =
        open(QFile::encodeName(SettingsFile() + ".lock").constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
  }
  // Stops the writer with SIGSTOP at a random instant at which it holds the lock of a save.
  void StopMidSave(Writer& writer) {
    constexpr int kAttempts = 1000;
    writer.WaitUntilSaving();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      QThread::usleep(std::uniform_int_distribution<unsigned long>(0, 3000)(random_));
      writer.Stop();
      if (SaveLockIsHeld()) return;
      writer.Continue();
    }
    FAIL() << "the writer was never stopped while it held the lock";
  }
  QByteArray Contents() const {
    QFile file(SettingsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QStringList Files() const {
    return QDir(config_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // Waits a random time, mostly from the first save on, so that the signal or kill lands
  // in the middle of saving.
  void SleepRandomly(const Writer& writer, int trial) {
    if (trial % kTrialsPerEarlyKill != 0) writer.WaitUntilSaving();
    QThread::msleep(std::uniform_int_distribution<unsigned long>(0, kLatestKillMs)(random_));
  }

  // The file parses, holds every key with an allowed value, and ends with the foreign
  // group exactly as it was.
  void ExpectWholeFile() {
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the settings file is gone";
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.endsWith(foreign_)) << "a foreign line was lost or changed";
    QSettings parsed(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(parsed.allKeys().size(), kForeignLines + 6);
    EXPECT_EQ(parsed.status(), QSettings::NoError);
    for (const auto& [key, values] : AllowedValues()) {
      const QString value = parsed.value("setting/" + key).toString();
      EXPECT_TRUE(values.count(value)) << key.toStdString() << " holds " << value.toStdString();
    }
  }

  // The next start: it cleans what a kill left and its save lands.
  void ExpectTheNextStartWritesAgain(pid_t deadPid) {
    // A lock file of a dead process, as QSettings left it, and the room an earlier
    // version claimed.
    QFile lock(SettingsFile() + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nmf_noctil\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile room(SettingsFile() + ".room");
    ASSERT_TRUE(room.open(QIODevice::WriteOnly));
    room.write(QByteArray(4096, '\n'));
    room.close();

    Writer next(config_.path(), {"once"});
    const int status = next.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the next start's save failed";
    EXPECT_EQ(Files(), QStringList{"mf_noctil.ini"}) << "stale files stayed";
    QSettings parsed(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(parsed.value("setting/Chapter_no").toString(),
              QString::number(kStoreWriterRounds[0].progress));
    EXPECT_EQ(parsed.value("setting/Chara_nm").toString(),
              QString::fromUtf8(kStoreWriterRounds[0].name));
  }

  QTemporaryDir config_;
  QByteArray foreign_;
  unsigned seed_ = 0;
  std::mt19937 random_;
};

TEST_F(StoreKillTest, KillsAtRandomInstantsLeaveAWholeFile) {
  int landedInWrites = 0;
  for (int trial = 0; trial < Trials(); ++trial) {
    SCOPED_TRACE(trial);
    Writer writer(config_.path(), {"loop"});
    SleepRandomly(writer, trial);
    writer.Signal(SIGKILL);
    writer.Wait();
    if (Files().size() > 1) ++landedInWrites;  // a temporary file the kill cut short
    ExpectWholeFile();
    ExpectTheNextStartWritesAgain(writer.pid());
    ExpectWholeFile();
    if (HasFailure()) break;
  }
  std::printf("%d kills, %d of them inside a write\n", Trials(), landedInWrites);
}

TEST_F(StoreKillTest, EndSignalsEndTheProgramAfterTheWriteIsDone) {
  constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int trial = 0; trial < Trials(); ++trial) {
    const int signal = kSignals[trial % std::size(kSignals)];
    SCOPED_TRACE(std::string("trial ") + std::to_string(trial) + ", " + strsignal(signal));
    Writer writer(config_.path(), {"loop"});
    SleepRandomly(writer, trial);
    writer.Signal(signal);
    const int status = writer.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_EQ(Files(), QStringList{"mf_noctil.ini"}) << "the signal cut a write short";
    ExpectWholeFile();
    if (HasFailure()) break;
  }
}

// A copy of the game stopped by SIGSTOP in the middle of a save holds the lock until it
// goes on. Another copy's save waits for it a while, then fails with the reason (it is
// not lost without a word) and leaves the file as it was; once the stopped copy goes on,
// its save lands whole and the next save works again.
TEST_F(StoreKillTest, ASaveBehindACopyStoppedMidSaveFailsWithAReasonInsteadOfWaitingForEver) {
  Writer stopped(config_.path(), {"loop"});
  ASSERT_NO_FATAL_FAILURE(StopMidSave(stopped));
  const QByteArray before = Contents();

  const auto start = std::chrono::steady_clock::now();
  // A name the stopped copy never saves, so that this save has something to write.
  Writer other(config_.path(), {"name", "待つ人"}, Writer::Errors::Captured);
  const std::optional<int> status =
      other.WaitFor(kLongestWaitForAnotherEdit + std::chrono::seconds(30));
  ASSERT_TRUE(status) << "the save waits for ever behind the stopped copy";
  EXPECT_GE(std::chrono::steady_clock::now() - start, kLongestWaitForAnotherEdit);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;
  const QString output = QString::fromUtf8(other.Output());
  EXPECT_TRUE(output.contains(QStringLiteral("error 70")) &&
              output.contains(QStringLiteral("保存を終えません")))
      << output.toStdString();
  EXPECT_EQ(Contents(), before) << "the failed save changed the file";

  stopped.Continue();
  stopped.Signal(SIGTERM);
  const int stoppedStatus = stopped.Wait();
  EXPECT_TRUE(WIFSIGNALED(stoppedStatus) && WTERMSIG(stoppedStatus) == SIGTERM) << stoppedStatus;
  ExpectWholeFile();
  ExpectTheNextStartWritesAgain(stopped.pid());
}

// Two copies of the game save at the same instants, round after round, one its progress
// and the other a display setting. Each checks before every round that its last value is
// still stored, and at the end both last values are there, beside every foreign line.
TEST_F(StoreKillTest, TwoCopiesSavingAtOnceKeepEachOthersValues) {
  constexpr const char* kRounds = "150";
  Writer progress(config_.path(), {"progress", kRounds});
  Writer settings(config_.path(), {"settings", kRounds});
  for (Writer* writer : {&progress, &settings}) {
    const int status = writer->Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "a copy's save was undone by the other's (status " << status << ")";
  }
  QSettings parsed(SettingsFile(), QSettings::IniFormat);
  EXPECT_EQ(parsed.value("setting/Chapter_no").toString().toStdString(), kRounds);
  EXPECT_EQ(parsed.value("setting/Message_timer").toString().toStdString(), kRounds);
  QFile file(SettingsFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().endsWith(foreign_)) << "a foreign line was lost or changed";
  EXPECT_EQ(Files(), QStringList{"mf_noctil.ini"});
}

}  // namespace
