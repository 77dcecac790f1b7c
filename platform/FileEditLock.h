#pragma once

#include <QString>
#include <chrono>

// Two programs that edit the same file by reading it, changing it and replacing it whole
// would lose an edit when both read before either replaced: the later replacement holds
// the old text of what the other changed. While a FileEditLock on the file lives, any
// other one on it, in this program or another, waits; an edit made under it therefore
// starts from the file with every earlier edit in.
//
// The lock is an exclusive flock on the file's lock file (path + ".lock", the name
// QSettings locks too), made for the edit and removed with the lock, so that nothing stays
// beside the file. A lock file that a killed program left holds nobody up: the kernel
// drops the lock with its holder, and the next start removes the file.
//
// A holder that never lets go (a program stopped in the middle of its edit, or hung on a
// disk) would hold every other edit for ever, and with it the window that asked for it;
// a waiter gives up after this long instead, so that its edit fails with a reason.
inline constexpr std::chrono::milliseconds kLongestWaitForAnotherEdit{10000};

class FileEditLock {
 public:
  // Waits for the lock, creating the file's folder when missing; a lock file that cannot
  // be made, or another edit that still holds it after kLongestWaitForAnotherEdit, throws
  // FileReplaceError.
  explicit FileEditLock(const QString& path);
  ~FileEditLock();
  FileEditLock(const FileEditLock&) = delete;
  FileEditLock& operator=(const FileEditLock&) = delete;

 private:
  QByteArray lockName_;
  int fd_ = -1;
};

// Removes the lock file of path when no running program holds it.
void RemoveStaleEditLock(const QString& path);

// Removes the file when no running program holds a flock on it.
void RemoveUnlockedFile(const QString& file);
