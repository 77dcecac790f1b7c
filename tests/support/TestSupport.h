#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

// The settings file of the private store the test main set up.
QString SettingsFilePath();
// Its raw contents; empty when it does not exist.
QByteArray SettingsFileContents();
// Replaces the settings file with text, or removes it for an empty text.
void WriteSettingsFile(const QByteArray& text);
// Removes the settings file: the next read finds an empty store.
void ClearSettingsStore();

// The parts of every message line ("8" and "9" commands) of the six chapter scripts under
// storyDir, split at every comma: the command, the balloon position, the speaker and the
// lines of text.
QList<QStringList> StoryMessages(const QString& storyDir);

// A folder for one test's fixtures, removed with it.
class FixtureDir {
 public:
  FixtureDir();
  QString Path(const QString& relative = {}) const;
  // Writes bytes to relative, creating folders on the way.
  void Write(const QString& relative, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};

// Files in dir that a data file must never be read from, made for real: a FIFO nobody
// writes to, a symbolic link to /dev/zero, a folder, and a regular file (sparse) of
// tooLargeBytes. Answers their paths, each with what it is.
struct SpecialFile {
  const char* what;
  QString path;
};
QList<SpecialFile> MakeSpecialFiles(const FixtureDir& dir, qint64 tooLargeBytes);

// Whether a window asks Qt for a frame that the window manager may give a border, with
// no title bar or buttons. What it then asks the window manager for, on X11, is read
// back from the real window by the end-to-end tests.
class QWidget;
bool AsksForBorderWithoutTitle(const QWidget& window);

// A PCM WAV file of ms milliseconds of silence: 8 kHz, 8-bit mono.
QByteArray SilentWav(int ms);

// Lets queued events and due timers run for about ms milliseconds.
void RunEventsFor(int ms);

// The number of the run-time error action raises; 0 when it raises none.
int ErrorNumberOf(const std::function<void()>& action);
