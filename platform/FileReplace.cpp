#include "FileReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ctime>

#include "FileEditLock.h"

namespace {

const QString kTemporarySuffix = QStringLiteral(".new-");

QString ReasonOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("ディスクの空き容量が足りません。");
    case EFBIG:
      return QStringLiteral("ファイルの大きさの上限を超えます。");
    case EACCES:
    case EPERM:
    case EROFS:
      return QStringLiteral("書き込みが許可されていません。");
    default:
      return QString::fromLocal8Bit(strerror(error));
  }
}

// Closes the descriptor and removes the temporary file unless it was committed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const QString& target) {
    constexpr int kAttempts = 8;
    const QByteArray pattern = QFile::encodeName(target + kTemporarySuffix) + "XXXXXX";
    for (int attempt = 1;; ++attempt) {
      name_ = pattern;
      fd_ = mkostemp(name_.data(), O_CLOEXEC);
      if (fd_ < 0) ThrowFileReplaceError(errno);
      // Held for the whole write, so that the start-up clean-up of another run passes
      // over it; one that removed it before the lock was taken means starting again.
      struct stat status {};
      const bool locked = flock(fd_, LOCK_EX) == 0 && fstat(fd_, &status) == 0;
      const int error = errno;
      if (locked && status.st_nlink > 0) return;
      if (!locked) unlink(name_.constData());
      close(fd_);
      if (!locked || attempt == kAttempts) ThrowFileReplaceError(locked ? EEXIST : error);
    }
  }
  ~TemporaryFile() {
    if (!committed_) unlink(name_.constData());
    close(fd_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const QByteArray& name() const { return name_; }
  void Committed() { committed_ = true; }

 private:
  QByteArray name_;
  int fd_ = -1;
  bool committed_ = false;
};

void WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowFileReplaceError(errno);
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
}

// The old file's permissions, or those a new file gets.
mode_t ModeFor(const struct stat* old) {
  if (old) return old->st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// QSettings trusts a file it has read before while its size and modification time (in
// milliseconds) stay the same; a new file's time is therefore always after the old one's.
void StampAfter(int fd, const struct stat* old) {
  constexpr long kNsPerMs = 1000000;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  now.tv_nsec -= now.tv_nsec % kNsPerMs;
  if (old) {
    timespec after = old->st_mtim;
    after.tv_nsec -= after.tv_nsec % kNsPerMs;
    after.tv_nsec += kNsPerMs;
    if (after.tv_nsec >= 1000 * kNsPerMs) {
      after.tv_nsec -= 1000 * kNsPerMs;
      ++after.tv_sec;
    }
    if (after.tv_sec > now.tv_sec || (after.tv_sec == now.tv_sec && after.tv_nsec > now.tv_nsec)) {
      now = after;
    }
  }
  const timespec times[2] = {{0, UTIME_OMIT}, now};
  if (futimens(fd, times) != 0) ThrowFileReplaceError(errno);
}

void SyncFolder(const QString& folder) {
  const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowFileReplaceError(errno);
  const int result = fsync(fd);
  const int error = errno;
  close(fd);
  // Some file systems cannot sync a folder; the rename is then as durable as they allow.
  if (result != 0 && error != EINVAL) ThrowFileReplaceError(error);
}

QString TargetOf(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString target = info.canonicalFilePath();
  return target.isEmpty() ? info.symLinkTarget() : target;
}

}  // namespace

void ThrowFileReplaceError(int error) {
  throw FileReplaceError(ReasonOf(error));
}

bool ReplaceFileWhole(const QString& path, const QByteArray& bytes,
                      const std::function<bool(const QString& written)>& accept) {
  const QString target = TargetOf(path);
  const QString folder = QFileInfo(target).absolutePath();
  if (!QDir().mkpath(folder)) ThrowFileReplaceError(QFileInfo(folder).exists() ? ENOTDIR : EACCES);
  struct stat old {};
  const bool hasOld = stat(QFile::encodeName(target).constData(), &old) == 0;
  if (hasOld && !S_ISREG(old.st_mode)) ThrowFileReplaceError(EISDIR);

  TemporaryFile file(target);
  WriteAll(file.fd(), bytes);
  if (fchmod(file.fd(), ModeFor(hasOld ? &old : nullptr)) != 0) ThrowFileReplaceError(errno);
  StampAfter(file.fd(), hasOld ? &old : nullptr);
  if (fsync(file.fd()) != 0) ThrowFileReplaceError(errno);
  if (!accept(QFile::decodeName(file.name()))) return false;
  if (rename(file.name().constData(), QFile::encodeName(target).constData()) != 0)
    ThrowFileReplaceError(errno);
  file.Committed();
  SyncFolder(folder);
  return true;
}

void RemoveStaleTemporaryFiles(const QString& path) {
  const QFileInfo info(TargetOf(path));
  const QDir folder = info.absoluteDir();
  // Picked out by hand rather than by a name filter, which would bring in the regular
  // expression engine and its compiled code for this one look at the folder.
  const QString prefix = info.fileName() + kTemporarySuffix;
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
    if (name.startsWith(prefix, Qt::CaseInsensitive)) RemoveUnlockedFile(folder.filePath(name));
  }
}
