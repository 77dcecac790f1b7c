// Settings files through the store: whatever the file holds, reading it raises no error
// but the conversion errors of a stored number (6, 13) and gives what QSettings reads; a
// save of progress and name lands (QSettings then reads the old settings with the two
// values new, and nothing else changed) and leaves no file behind. Anything else, a save
// refused included, stops the run.
#include <fcntl.h>
#include <sys/stat.h>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdlib>

#include "FuzzSupport.h"
#include "ProgramInfo.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "SettingsStore.h"

namespace {

using SettingsMap = QMap<QString, QVariant>;

QString StoreFile() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kProgramName).fileName();
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QSettings trusts a file it has read while its size and modification time stay the
// same, so every input gets a time of its own.
void WriteStoreFile(const QByteArray& bytes) {
  static time_t stamp = 1000000000;
  const QString path = StoreFile();
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(path));
  }
  file.flush();
  const timespec times[2] = {{++stamp, 0}, {stamp, 0}};
  futimens(file.handle(), times);
}

[[noreturn]] void Fail(const char* what) {
  qWarning("settings fuzz: %s", what);
  std::abort();
}

void ExpectOnlyConversionErrors(const std::function<void()>& read) {
  try {
    read();
  } catch (const RuntimeError& error) {
    if (error.number() != RuntimeError::kOverflow &&
        error.number() != RuntimeError::kTypeMismatch) {
      qWarning("%s", error.what());
      Fail("reading raised an error that is no conversion error");
    }
  }
}

QString AsText(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
  return value.toString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHeadlessProgram();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = InputBytes(data, size);
  WriteStoreFile(bytes);
  const QString path = StoreFile();
  const SettingsMap before = SettingsInFile(path);

  ExpectOnlyConversionErrors([] { ReadProgress(); });
  ExpectOnlyConversionErrors([] { LoadSettings(); });
  const QString storedName = GetSetting(kProgramName, kSection, "Chara_nm", "none");
  if (storedName !=
      (before.contains("setting/Chara_nm") ? AsText(before["setting/Chara_nm"]) : "none")) {
    Fail("the name read differs from what QSettings reads");
  }

  // A name made of the input's first bytes, so that every kind of character is written.
  const QString name = QString::fromUtf8(bytes.left(24));
  try {
    WriteProgress(3);
    StoreCharaName(name);
  } catch (const RuntimeError& error) {
    qWarning("%s", error.what());
    qWarning() << "read before:" << before << "file now:" << Contents(path);
    if (Contents(path) != bytes) Fail("a refused save changed the file");
    Fail("a save of a readable file was refused");
  }
  SettingsMap expected = before;
  expected.insert("setting/Chapter_no", "3");
  expected.insert("setting/Chara_nm", name);
  if (SettingsInFile(path) != expected)
    qWarning() << expected << SettingsInFile(path) << Contents(path);
  if (SettingsInFile(path) != expected)
    Fail("the saved file does not read back as the old one with two values new");
  if (QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden) !=
      QStringList{"mf_noctil.ini"}) {
    Fail("a save left a file behind");
  }
  return 0;
}
