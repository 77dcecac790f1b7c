#include "FileEditLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <thread>

#include "FileReplace.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting save looks again whether the other one is done: a save takes a few
// milliseconds, so a waiter is let in soon after, and it wakes only while another holds
// the lock.
constexpr std::chrono::milliseconds kLookAgainEvery{5};

QByteArray LockNameOf(const QString& path) {
  return QFile::encodeName(path + QStringLiteral(".lock"));
}

// Whether the locked descriptor is still the file at its name: a holder removes the lock
// file as it lets go, so a waiter may wake up holding a file nobody else will ever open.
bool IsStillNamed(int fd, const QByteArray& name) {
  struct stat held {};
  struct stat named {};
  return fstat(fd, &held) == 0 && stat(name.constData(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// 0 once the lock is taken, else the error number; EWOULDBLOCK when another still held it
// at the deadline.
int LockExclusivelyBy(int fd, Clock::time_point deadline) {
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || Clock::now() >= deadline) return errno;
    std::this_thread::sleep_for(kLookAgainEvery);
  }
}

[[noreturn]] void ThrowOtherSaveNeverEnds() {
  throw FileReplaceError(
      QStringLiteral("ほかに起動しているプログラムが %1 秒たっても保存を終えません。")
          .arg(std::chrono::duration_cast<std::chrono::seconds>(kLongestWaitForAnotherEdit)
                   .count()));
}

}  // namespace

FileEditLock::FileEditLock(const QString& path) : lockName_(LockNameOf(path)) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) ThrowFileReplaceError(QFileInfo(folder).exists() ? ENOTDIR : EACCES);
  const Clock::time_point deadline = Clock::now() + kLongestWaitForAnotherEdit;
  for (;;) {
    fd_ = open(lockName_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) ThrowFileReplaceError(errno);
    if (const int error = LockExclusivelyBy(fd_, deadline); error != 0) {
      close(fd_);
      if (error == EWOULDBLOCK) ThrowOtherSaveNeverEnds();
      ThrowFileReplaceError(error);
    }
    if (IsStillNamed(fd_, lockName_)) return;
    close(fd_);
  }
}

FileEditLock::~FileEditLock() {
  // Removed while still held, so that no other program can take this file once it is
  // gone from the folder.
  unlink(lockName_.constData());
  close(fd_);
}

void RemoveStaleEditLock(const QString& path) {
  RemoveUnlockedFile(QFile::decodeName(LockNameOf(path)));
}

void RemoveUnlockedFile(const QString& file) {
  const QByteArray name = QFile::encodeName(file);
  const int fd = open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  // Taken, then removed before it is let go, as a holder does.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && IsStillNamed(fd, name)) unlink(name.constData());
  close(fd);
}
