#include "SettingsStore.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>
#include <QVariant>

#include "EndSignals.h"
#include "FileReplace.h"
#include "IniText.h"
#include "RuntimeError.h"

namespace {

using SettingsMap = QMap<QString, QVariant>;

QString Path(const QString& section, const QString& key) {
  return section + u'/' + key;
}

// What earlier versions of the program, or a kill in the middle of a save, may have left
// beside the settings file: QSettings' lock file, the room claimed for a save, temporary
// files. Cleared at the first use of the store in a run.
void RemoveStaleFilesOnce(const QString& fileName) {
  static bool done = false;
  if (done) return;
  done = true;
  QFile::remove(fileName + QStringLiteral(".room"));
  const QString lock = fileName + QStringLiteral(".lock");
  if (QFileInfo::exists(lock)) {
    // Taken only when no live process holds it; unlocking removes it.
    QLockFile stale(lock);
    if (stale.tryLock(0)) stale.unlock();
  }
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

// Every key of a file as QSettings reads it, with what it holds. A file with lines that
// QSettings cannot make sense of (a format error) is read as far as it can be.
SettingsMap ParsedSettings(const QString& fileName) {
  QSettings file(fileName, QSettings::IniFormat);
  SettingsMap values;
  for (const QString& key : file.allKeys()) values.insert(key, file.value(key));
  return values;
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

}  // namespace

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
  const QByteArray old = FileContents(fileName);
  const QByteArray text = IniTextWithValue(old, section, key, value);
  if (text == old && QFileInfo::exists(fileName)) return;
  // The file is edited as text so that nothing else in it changes; what QSettings reads
  // from the written file must be the old settings with this one value new.
  SettingsMap expected = ParsedSettings(fileName);
  expected.insert(Path(section, key), value);
  try {
    ReplaceFileWhole(fileName, text,
                     [&](const QString& written) { return ParsedSettings(written) == expected; });
  } catch (const FileReplaceError& error) {
    CannotWrite(fileName, error.reason());
  }
}
