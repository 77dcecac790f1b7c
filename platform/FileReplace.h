#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A file replaced whole or not at all: the new contents go to a temporary file in the
// same folder, every write is checked and synced, and only a complete file is renamed
// over the old one, so that a full disk, a file size limit or a kill at any instant
// leaves either the old file or the new one, never a part of either.

// The reason a replacement failed, for the player.
class FileReplaceError {
 public:
  explicit FileReplaceError(QString reason) : reason_(std::move(reason)) {}
  const QString& reason() const { return reason_; }

 private:
  QString reason_;
};

// Throws the FileReplaceError of a failed system call's error number.
[[noreturn]] void ThrowFileReplaceError(int error);

// Replaces the file at path (the file a symbolic link there points to) by bytes, creating
// its folder when missing. accept sees the complete temporary file before it replaces the
// old one; when it answers false nothing changes and the answer is false. A write that
// fails throws FileReplaceError.
bool ReplaceFileWhole(const QString& path, const QByteArray& bytes,
                      const std::function<bool(const QString& written)>& accept);

// Removes the temporary files that writers of path killed mid-write left behind; a
// temporary file that a running writer still holds stays.
void RemoveStaleTemporaryFiles(const QString& path);
