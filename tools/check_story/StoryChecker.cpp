#include "StoryChecker.h"

#include <memory>

#include "DataPaths.h"
#include "Form1.h"
#include "GameState.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "StoryRules.h"
#include "TextFile.h"

namespace {

constexpr int kChapterCount = 6;

// The name dialog would wait for the player; the checker answers it with the default.
bool IsNameRequest(const QString& line) {
  return !line.isEmpty() && line[0] == u'C';
}

// Plays chapter in a window of its own, as a start from the chapter list does: no
// sprite pictures and no stage are carried over from the chapter before.
void CheckChapter(int chapter, StoryCoverage& coverage, QList<StoryFault>& faults) {
  TextFile file;
  const QString path = ChapterScriptPath(static_cast<int16_t>(chapter));
  const QString shown = QStringLiteral("dat/c") + AtLeastTwoDigits(chapter);
  try {
    file.Open(path);
  } catch (const RuntimeError& error) {
    faults << StoryFault{shown, 0, QString(), error.description()};
    return;
  }
  GameState& g = Game();
  g.CurChapter = static_cast<int16_t>(chapter);
  g.SpriteIds = {};
  g.SpriteMax = 0;
  auto window = std::make_unique<Form1>();
  ChapterRules rules(chapter, coverage);
  while (!file.AtEnd()) {
    const QString line = file.ReadLine();
    for (const QString& problem : rules.Before(line)) {
      faults << StoryFault{shown, file.LineNumber(), line, problem};
    }
    if (IsNameRequest(line)) continue;
    try {
      window->ExecScriptLine(line);
      // Nothing is to read on by itself: the checker goes through every line in turn.
      window->StopPlaybackTimers();
    } catch (const RuntimeError& error) {
      faults << StoryFault{
          shown, file.LineNumber(), line,
          QStringLiteral("error %1: %2").arg(error.number()).arg(error.description())};
    }
  }
  for (const QString& problem : rules.AtEnd()) faults << StoryFault{shown, 0, QString(), problem};
}

}  // namespace

QString StoryFault::ToString() const {
  return text.isNull() ? QStringLiteral("%1: %2").arg(file, problem)
                       : QStringLiteral("%1:%2: %3: %4").arg(file).arg(line).arg(problem, text);
}

QList<StoryFault> CheckStory(const QString& storyFolder) {
  SetStoryFolder(storyFolder);
  Game() = GameState{};
  Game().KeyColor = kKeyColor;
  ResetSettings();
  Game().MsgSpeed = TypingSpeed::kInstant;  // nothing to wait for
  Game().SoundUse =
      SoundEffects::kOff;  // sound lines are checked for their files instead of played
  Game().CharaName = kDefaultCharaName;

  QList<StoryFault> faults;
  StoryCoverage coverage;
  for (int chapter = 0; chapter < kChapterCount; ++chapter) {
    CheckChapter(chapter, coverage, faults);
  }
  for (const QString& use : coverage.Unused()) {
    faults << StoryFault{QStringLiteral("story"), 0, QString(),
                         QStringLiteral("never used: ") + use};
  }
  return faults;
}
