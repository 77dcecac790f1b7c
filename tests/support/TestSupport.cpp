/*
 * Gives the tests their surroundings: the settings file, a temporary folder filled with fixture
 * files, a running event loop, generated sounds and the messages of a story. Setup steps that go
 * wrong mostly end the run through qFatal, since results after them would mean nothing. The
 * settings helpers all get their path from QSettings itself, so they work on the file that
 * QSettings would use for that name.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>
#include <QWidget>

#include "Cp932.h"
#include "RuntimeError.h"

QString SettingsFilePath() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("mf_noctil"))
      .fileName();
}

QByteArray SettingsFileContents() {
  QFile file(SettingsFilePath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteSettingsFile(const QByteArray& text) {
  const QString path = SettingsFilePath();
  QFile::remove(path);
  // Empty text leaves no file at all, which is how ClearSettingsStore works.
  if (text.isEmpty()) return;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(text);
  // QSettings keeps a file's parsed contents while its size and modification time stay
  // the same; each file written here gets a time of its own so it is read afresh.
  static QDateTime stamp = QDateTime::currentDateTime();
  // The stamp outlives the call, so two writes within the same real second still ask for different
  // times.
  stamp = stamp.addSecs(1);
  file.setFileTime(stamp, QFileDevice::FileModificationTime);
}

void ClearSettingsStore() {
  WriteSettingsFile({});
}

FixtureDir::FixtureDir() {
  if (!dir_.isValid()) qFatal("no temporary folder");
}

QString FixtureDir::Path(const QString& relative) const {
  return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
}

void FixtureDir::Write(const QString& relative, const QByteArray& bytes) const {
  const QString path = Path(relative);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

void RunEventsFor(int ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // processEvents returns at once when nothing is pending; the short sleep keeps the loop from
    // spinning.
    QThread::msleep(1);
  }
}

int ErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.number();
  }
  // 0 stands for an action that ended without a RuntimeError.
  return 0;
}

QList<SpecialFile> MakeSpecialFiles(const FixtureDir& dir, qint64 tooLargeBytes) {
  const QList<SpecialFile> files = {{"a FIFO", dir.Path("special/fifo")},
                                    {"a link to /dev/zero", dir.Path("special/zero")},
                                    {"a folder", dir.Path("special/folder")},
                                    {"a file too large", dir.Path("special/large")}};
  // This comes first because it also creates the special folder, which mkfifo and the link need
  // and do not create themselves. mkfifo fails on an existing path, so call this once per
  // FixtureDir.
  dir.Write("special/folder/inside", "x");
  if (mkfifo(QFile::encodeName(files[0].path).constData(), 0600) != 0) qFatal("mkfifo failed");
  if (!QFile::link(QStringLiteral("/dev/zero"), files[1].path)) qFatal("cannot link /dev/zero");
  dir.Write("special/large", {});
  if (!QFile::resize(files[3].path, tooLargeBytes)) qFatal("cannot grow the large file");
  return files;
}

bool AsksForBorderWithoutTitle(const QWidget& window) {
  const Qt::WindowFlags flags = window.windowFlags();
  const Qt::WindowFlags titleAndButtons = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
  // A single title or button flag is enough to make the answer false.
  return !(flags & Qt::FramelessWindowHint) && (flags & Qt::CustomizeWindowHint) &&
         !(flags & titleAndButtons);
}

QByteArray SilentWav(int ms) {
  constexpr quint32 kRate = 8000;
  constexpr quint8 kSilence = 0x80;
  const QByteArray samples(static_cast<qsizetype>(kRate) * ms / 1000, static_cast<char>(kSilence));
  QByteArray wav;
  QDataStream out(&wav, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  const quint16 pcm = 1, mono = 1, bytesPerFrame = 1, bits = 8;
  out.writeRawData("RIFF", 4);
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
  // the data header make 36, plus the samples. At 8000 one-byte samples a second, 500 ms add 4000.
  out << quint32(36 + samples.size());
  out.writeRawData("WAVEfmt ", 8);
  out << quint32(16) << pcm << mono << kRate << kRate * bytesPerFrame << bytesPerFrame << bits;
  out.writeRawData("data", 4);
  out << quint32(samples.size());
  out.writeRawData(samples.constData(), static_cast<int>(samples.size()));
  return wav;
}

QList<QStringList> StoryMessages(const QString& storyDir) {
  QList<QStringList> messages;
  for (int chapter = 0; chapter <= 5; ++chapter) {
    QFile file(QStringLiteral("%1/dat/c%2").arg(storyDir).arg(chapter, 2, 10, QLatin1Char('0')));
    if (!file.open(QIODevice::ReadOnly)) {
      // A missing chapter fails the test, but the remaining ones are still read.
      ADD_FAILURE() << "no chapter script " << file.fileName().toStdString();
      continue;
    }
    for (const QString& line : FromCp932(file.readAll()).split(QStringLiteral("\r\n"))) {
      // The fields keep their script order: "8,1,名前,あ" gives the command, the balloon digit, the
      // name, and then the text lines from index 3 on.
      if (line.startsWith(u'8') || line.startsWith(u'9')) messages.append(line.split(u','));
    }
  }
  return messages;
}
