#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The commands and cases that the story as a whole uses, so that none is left out.
class StoryCoverage {
 public:
  void Mark(const QString& use) { seen_.insert(use); }
  // What the story is meant to use and never does.
  QStringList Unused() const;

 private:
  QSet<QString> seen_;
};

// The rules of one chapter that hold across its lines and that playing them does not
// report: the files and roster a line needs, what stands on the stage when a sprite or
// a speaker's balloon is placed, a "9" message that the next one would draw over, a
// sound cut off by the next, a picture that does not cover the stage, the name asked for
// in the prologue, the chapter title shown and hidden.
class ChapterRules {
 public:
  ChapterRules(int chapter, StoryCoverage& coverage);

  // What is wrong with line, judged before it is played.
  QStringList Before(const QString& line);
  // What is wrong with the chapter as a whole, once every line has been seen.
  QStringList AtEnd() const;

 private:
  // What the stage shows, as far as the script decides it.
  enum class View { kBlackStage, kWhiteStage, kBackground, kEvent, kKeyedEvent };

  QStringList Pause(const QString& argument);
  QStringList Sound(char16_t command, const QString& argument);
  QStringList Background(const QString& argument);
  QStringList EventPicture(const QString& argument);
  QStringList Sprite(int slot, const QString& argument);
  QStringList Message(char16_t command, const QString& argument);
  QStringList Speaker(int position, const QString& speaker);
  void Roster(const QString& argument);
  QStringList NameRequest();
  void Cover(View view);

  int chapter_;
  StoryCoverage& coverage_;
  View view_ = View::kBlackStage;
  std::array<int16_t, 3> slots_{};  // sprite codes standing in slots 1..3, without sign
  int runOnLine_ = 0;               // the line of a "9" message still standing, or 0
  // The sound started by a "2" line that may still be playing: nothing since has waited
  // for the player, and the pauses since add up to pausedMs_.
  QString playing_;
  int playingLine_ = 0;
  int playingMs_ = 0;
  int pausedMs_ = 0;
  int line_ = 0;
  bool nameAsked_ = false;
  QString roster_;  // the roster line in force
  QString titles_;  // "D" and "E" in the order they come
};
