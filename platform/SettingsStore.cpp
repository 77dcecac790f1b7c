#include "SettingsStore.h"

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

QString Path(const QString& section, const QString& key) { return section + u'/' + key; }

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
  store->setValue(Path(section, key), value);
  store->sync();
  if (store->status() != QSettings::NoError) {
    throw RuntimeError(RuntimeError::kPermissionDenied,
                       QStringLiteral("設定ファイル %1 に書き込めません。").arg(store->fileName()));
  }
}
