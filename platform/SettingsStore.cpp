#include "SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QVariant>

#include "EndSignals.h"
#include "FileEditLock.h"
#include "FileReplace.h"
#include "IniText.h"
#include "IniValue.h"
#include "RuntimeError.h"

namespace {

using SettingsMap = QMap<QString, QVariant>;

QString Path(const QString& section, const QString& key) {
  return section + u'/' + key;
}

// What earlier versions of the program, or a kill in the middle of a save, may have left
// beside the settings file: the lock file of a save (also QSettings'), the room claimed
// for a save, temporary files. Cleared at the first use of the store in a run.
void RemoveStaleFilesOnce(const QString& fileName) {
  static bool done = false;
  if (done) return;
  done = true;
  QFile::remove(fileName + QStringLiteral(".room"));
  RemoveStaleEditLock(fileName);
  RemoveStaleTemporaryFiles(fileName);
}

QString StoreFileName(const QString& application) {
  const QString fileName =
      QSettings(QSettings::IniFormat, QSettings::UserScope, application).fileName();
  RemoveStaleFilesOnce(fileName);
  return fileName;
}

[[noreturn]] void CannotRead(const QString& fileName) {
  throw RuntimeError(RuntimeError::kPathAccess,
                     QStringLiteral("設定ファイル %1 を読み込めません。").arg(fileName));
}

[[noreturn]] void CannotWrite(const QString& fileName, const QString& reason) {
  throw RuntimeError(RuntimeError::kPermissionDenied,
                     QStringLiteral("設定ファイル %1 に書き込めません。%2").arg(fileName, reason));
}

// A settings file that exists but is no readable file cannot be taken for an empty
// store: a later save would replace the player's progress.
bool IsUnreadable(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.exists() && (!info.isFile() || !info.isReadable());
}

QByteArray FileContents(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return {};
  QFile file(fileName);
  if (IsUnreadable(fileName) || !file.open(QIODevice::ReadOnly)) {
    CannotWrite(fileName, QStringLiteral("読み込めません。"));
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) CannotWrite(fileName, file.errorString());
  return bytes;
}

// Whether the edited text is the file as it stands, so that the save changes nothing.
bool ChangesNothing(const QString& fileName, const QByteArray& old, const QByteArray& text) {
  return text == old && QFileInfo::exists(fileName);
}

// The file edited as it is on disk now, under the lock: true once it is replaced, false
// when no edit of it reads back as it should.
bool SaveEdited(const QString& fileName, const QString& section, const QString& key,
                const QString& value) {
  const QByteArray old = FileContents(fileName);
  const QByteArray text = IniTextWithValue(old, section, key, value);
  if (ChangesNothing(fileName, old, text)) return true;
  // The file is edited as text so that nothing else in it changes; what QSettings reads
  // from the written file must be the old settings with this one value new.
  SettingsMap expected = SettingsInFile(fileName);
  const bool keyIsNew = !expected.contains(Path(section, key));
  expected.insert(Path(section, key), value);
  const auto readsAsExpected = [&](const QString& written) {
    return SettingsInFile(written) == expected;
  };
  if (ReplaceFileWhole(fileName, text, readsAsExpected)) return true;
  // A few files cannot be edited in place so that QSettings reads what it should: a
  // quote left open at the end swallows whatever is added after it. A new key then goes
  // in front, and failing that the file is written whole, with every key QSettings
  // reads in it.
  if (keyIsNew && ReplaceFileWhole(fileName, IniTextWithGroupFirst(old, section, key, value),
                                   readsAsExpected)) {
    return true;
  }
  const std::optional<QByteArray> whole = IniTextOfSettings(expected);
  return whole && ReplaceFileWhole(fileName, *whole, readsAsExpected);
}

}  // namespace

QMap<QString, QVariant> SettingsInFile(const QString& path) {
  QSettings file(path, QSettings::IniFormat);
  QMap<QString, QVariant> values;
  for (const QString& key : file.allKeys()) {
    // A line "=x" before any group has an empty key, which QSettings lists but cannot read.
    values.insert(key, key.isEmpty() ? QVariant() : file.value(key));
  }
  return values;
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
  const QString fileName = StoreFileName(application);
  if (IsUnreadable(fileName)) CannotRead(fileName);
  QSettings store(QSettings::IniFormat, QSettings::UserScope, application);
  const QVariant value = store.value(Path(section, key));
  if (store.status() == QSettings::AccessError) CannotRead(fileName);
  if (!value.isValid()) return defaultValue;
  // A hand-written value with a comma outside quotes reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
  return value.toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
  const QString fileName = StoreFileName(application);
  const EndSignalsHeld held;
  // A value already stored needs neither a write nor the lock, so that such a save also
  // succeeds where nothing can be written.
  const QByteArray now = FileContents(fileName);
  if (ChangesNothing(fileName, now, IniTextWithValue(now, section, key, value))) return;
  try {
    // Another running copy of the game may save at the same instant: it waits, and
    // edits the file with this value in, rather than put back what it read before.
    const FileEditLock lock(fileName);
    if (SaveEdited(fileName, section, key, value)) return;
  } catch (const FileReplaceError& error) {
    CannotWrite(fileName, error.reason());
  }
  CannotWrite(fileName, QStringLiteral("書き込んだ内容を読み戻せません。"));
}
