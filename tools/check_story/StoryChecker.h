#pragma once

#include <QString>
#include <QStringList>

// One fault of a chapter script: where it is and what would go wrong when it is played.
struct StoryFault {
  QString file;
  int line = 0;
  QString text;     // the script line
  QString problem;  // what the player would do with it

  QString ToString() const;
};

// Plays every line of the chapter scripts dat/c00 .. dat/c05 of storyFolder through the
// game window's own dispatcher, offscreen, and reports each line that raises a run-time
// error and each that breaks a rule of ChapterRules (files, roster, stage, messages);
// then, as faults of the file "story", each command or case that no chapter uses.
QList<StoryFault> CheckStory(const QString& storyFolder);
