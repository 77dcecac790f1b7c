#include "FileEditLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "FileReplace.h"

namespace {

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

int LockExclusively(int fd) {
  int result = 0;
  do {
    result = flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

FileEditLock::FileEditLock(const QString& path) : lockName_(LockNameOf(path)) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) ThrowFileReplaceError(QFileInfo(folder).exists() ? ENOTDIR : EACCES);
  for (;;) {
    fd_ = open(lockName_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) ThrowFileReplaceError(errno);
    if (LockExclusively(fd_) != 0) {
      const int error = errno;
      close(fd_);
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
