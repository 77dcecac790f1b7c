#include "TextFile.h"

#include "Cp932.h"
#include "DataFile.h"
#include "RuntimeError.h"

void TextFile::Open(const QString& path) {
  Close();
  // Chapter scripts are small; reading the whole file at once means a file that is
  // changed on disk while it is played cannot tear a line in two.
  std::optional<QByteArray> bytes = ReadDataFile(path, kMostScriptBytes);
  if (!bytes) throw RuntimeError(RuntimeError::kFileNotFound, path);
  bytes_ = std::move(*bytes);
  position_ = 0;
  lineNumber_ = 0;
  path_ = path;
  open_ = true;
}

bool TextFile::AtEnd() const {
  if (!open_) throw RuntimeError(RuntimeError::kBadFileNumber, path_);
  return position_ >= bytes_.size();
}

QString TextFile::ReadLine() {
  if (AtEnd()) throw RuntimeError(RuntimeError::kPastEnd, path_);
  // CR and LF are never the second byte of a double-byte character in code page 932,
  // so the line ends can be found on the raw bytes.
  qsizetype end = position_;
  while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n') ++end;
  const QByteArray line = bytes_.mid(position_, end - position_);
  position_ = end;
  if (position_ < bytes_.size() && bytes_[position_] == '\r') ++position_;
  if (position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
  ++lineNumber_;
  return FromCp932(line);
}

void TextFile::Close() {
  open_ = false;
  bytes_.clear();
  position_ = 0;
}
