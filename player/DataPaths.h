#pragma once

#include <QString>
#include <cstdint>

// The folder the story's files are found in: StoryFolderOf the program's own folder,
// unless a test or a tool has set another with SetStoryFolder.
QString StoryFolder();
void SetStoryFolder(const QString& folder);

// The story of a program in programFolder: the program folder when it holds a story (the
// build folder, a copy beside the program), else the story it was installed with, found
// by installedFromProgram relative to it; the program folder when there is neither, so
// that a missing file is reported where the story belongs.
QString StoryFolderOf(const QString& programFolder, const QString& installedFromProgram);

// The story's files beside the program. Numbers are written with at least two digits and
// no extension is added: the loaders tell a file's format from its content.
QString ChapterScriptPath(int16_t chapter);  // dat/c00 .. dat/c05
QString BackgroundPath(int16_t number);      // img/backNN
QString EventPicturePath(int16_t number);    // img/cibentNN
QString SpritePicturePath(int16_t code);     // img/ + SpriteFileName(code)
QString SoundPath(const QString& name);      // snd/ + the name as the script writes it
