/*
 * Builds the paths of the story's files. They all go through InDataFolder, which asks StoryFolder
 * anew each time, so a folder set with SetStoryFolder applies to the paths built after it, not to
 * those already handed out.
 */
#include "DataPaths.h"

#include <QDir>
#include <QFileInfo>

#include "InstallLayout.h"
#include "Numbers.h"
#include "ProgramInfo.h"
#include "SpriteRoster.h"

namespace {

QString& StoryFolderOverride() {
  static QString folder;
  return folder;
}

QString InDataFolder(const QString& relative) {
  return StoryFolder() + u'/' + relative;
}

}  // namespace

QString StoryFolder() {
  // Looked up once, at the first call: a story folder that appears on disk later is not noticed.
  // The override is read on every call, and setting it to an empty string brings this folder back.
  static const QString ownStory = StoryFolderOf(AppPath(), kInstalledStoryFromProgram);
  const QString& folder = StoryFolderOverride();
  return folder.isEmpty() ? ownStory : folder;
}

QString StoryFolderOf(const QString& programFolder, const QString& installedFromProgram) {
  // A dat folder alone marks a story; img and snd are not checked.
  const auto holdsStory = [](const QString& folder) {
    return QFileInfo(folder + QStringLiteral("/dat")).isDir();
  };
  if (holdsStory(programFolder)) return programFolder;
  const QString installed = QDir::cleanPath(programFolder + u'/' + installedFromProgram);
  return holdsStory(installed) ? installed : programFolder;
}

void SetStoryFolder(const QString& folder) {
  StoryFolderOverride() = folder;
}

QString ChapterScriptPath(int16_t chapter) {
  return InDataFolder(QStringLiteral("dat/c") + AtLeastTwoDigits(chapter));
}

QString BackgroundPath(int16_t number) {
  return InDataFolder(QStringLiteral("img/back") + AtLeastTwoDigits(number));
}

QString EventPicturePath(int16_t number) {
  return InDataFolder(QStringLiteral("img/cibent") + AtLeastTwoDigits(number));
}

QString SpritePicturePath(int16_t code) {
  return InDataFolder(QStringLiteral("img/") + SpriteFileName(code));
}

QString SoundPath(const QString& name) {
  return InDataFolder(QStringLiteral("snd/") + name);
}
