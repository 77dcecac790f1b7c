#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "RuntimeError.h"

namespace {

// A fresh QSettings for every access, so that each read sees the file as it is now.
// A file that exists but cannot be read or parsed is an error rather than an empty
// store: treating it as empty would let the next write replace the player's progress.
std::unique_ptr<QSettings> Store(const QString& application) {
  auto store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, application);
  if (store->status() != QSettings::NoError) {
    throw RuntimeError(RuntimeError::kPathAccess,
                       QStringLiteral("設定ファイル %1 を読み込めません。").arg(store->fileName()));
  }
  return store;
}

QString Path(const QString& section, const QString& key) {
  return section + u'/' + key;
}

[[noreturn]] void CannotWrite(const QString& fileName) {
  throw RuntimeError(RuntimeError::kPermissionDenied,
                     QStringLiteral("設定ファイル %1 に書き込めません。").arg(fileName));
}

// QSaveFile, through which QSettings replaces the file, commits a file cut short when its
// last write fails (a full disk, a file size limit) and reports no error. So the room for
// the new file is first claimed by a scratch file beside it, with more bytes than the
// rewritten file can take even when every character of it needs an escape.
void ClaimRoomFor(const QString& fileName, qsizetype newTextLength) {
  constexpr qint64 kBytesPerCharacterAtMost = 8;
  constexpr qint64 kLineOverhead = 64;
  if (!QDir().mkpath(QFileInfo(fileName).path())) return;  // QSettings reports it
  const qint64 bytes =
      kBytesPerCharacterAtMost * (QFileInfo(fileName).size() + newTextLength) + kLineOverhead;
  QFile scratch(fileName + QStringLiteral(".room"));
  const bool claimed = scratch.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       scratch.write(QByteArray(bytes, '\n')) == bytes;
  scratch.remove();
  if (!claimed) CannotWrite(fileName);
}

}  // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
  auto store = Store(application);
  const QVariant value = store->value(Path(section, key));
  if (!value.isValid()) return defaultValue;
  // A hand-written value with a comma outside quotes reads back as a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
  return value.toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
  auto store = Store(application);
  ClaimRoomFor(store->fileName(), section.size() + key.size() + value.size());
  store->setValue(Path(section, key), value);
  store->sync();
  if (store->status() != QSettings::NoError) CannotWrite(store->fileName());
}
