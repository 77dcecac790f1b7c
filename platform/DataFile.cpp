#include "DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads at most limit bytes; nothing on a read error.
std::optional<QByteArray> ReadUpTo(int fd, qint64 limit) {
  QByteArray bytes;
  constexpr qint64 kChunk = 64 * 1024;
  for (;;) {
    const qint64 room = limit - bytes.size();
    if (room <= 0) return bytes;
    const qsizetype before = bytes.size();
    bytes.resize(before + static_cast<qsizetype>(std::min(room, kChunk)));
    const ssize_t got =
        ::read(fd, bytes.data() + before, static_cast<size_t>(bytes.size() - before));
    if (got < 0 && errno == EINTR) {
      bytes.resize(before);
      continue;
    }
    if (got < 0) return std::nullopt;
    bytes.resize(before + got);
    if (got == 0) return bytes;
  }
}

}  // namespace

std::optional<QByteArray> ReadDataFile(const QString& path, qint64 maxBytes) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer that never comes. It
  // changes nothing for a regular file, the only kind read on.
  const Descriptor fd(
      ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxBytes) {
    return std::nullopt;
  }
  std::optional<QByteArray> bytes = ReadUpTo(fd.get(), maxBytes + 1);
  if (!bytes || bytes->size() > maxBytes) return std::nullopt;
  bytes->squeeze();  // read in large chunks; a chapter script is kept while it plays
  return bytes;
}
