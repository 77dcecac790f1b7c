#pragma once

#include <QString>
#include <cstdint>

// The folder the story's files are found in: the program folder, unless a test has set
// another with SetStoryFolder.
QString StoryFolder();
void SetStoryFolder(const QString& folder);

// The story's files beside the program. Numbers are written with at least two digits and
// no extension is added: the loaders tell a file's format from its content.
QString ChapterScriptPath(int16_t chapter);  // dat/c00 .. dat/c05
QString BackgroundPath(int16_t number);      // img/backNN
QString EventPicturePath(int16_t number);    // img/cibentNN
QString SpritePicturePath(int16_t code);     // img/ + SpriteFileName(code)
QString SoundPath(const QString& name);      // snd/ + the name as the script writes it
