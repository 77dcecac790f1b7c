#include "StoryChecker.h"

#include <QFileInfo>
#include <QLabel>
#include <memory>

#include "DataPaths.h"
#include "Form1.h"
#include "GameState.h"
#include "MessageRenderer.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "SpriteRoster.h"
#include "TextFile.h"

namespace {

constexpr int kChapterCount = 6;
constexpr int kVisibleCharacters = 35;  // whole cells in a line of the message area
constexpr int kVisibleLines = 4;        // whole lines in the message area

// The checks that need more than the dispatcher: what a line asks of the files and the
// message window even where playing it raises no error.
class LineChecks {
 public:
  // Problems of line before it is played; empty when there are none.
  QStringList Before(const QString& line) {
    QStringList problems;
    if (line.isEmpty()) return problems;
    const QChar command = line[0];
    if ((command == u'1' || command == u'2') && line.size() >= 2) {
      const QString name = line.mid(2);
      if (!QFileInfo(SoundPath(name)).isFile()) {
        problems << QStringLiteral("missing sound snd/%1").arg(name);
      }
    }
    if ((command == u'8' || command == u'9') && line.size() >= 2)
      problems << MessageFit(line.mid(2));
    if (command >= u'5' && command <= u'7') problems << SpriteInRoster(line);
    if (command == u'C') nameAsked_ = true;
    return problems;
  }

  void StartChapter(int chapter) { chapter_ = chapter; }

 private:
  QStringList MessageFit(const QString& message) {
    QStringList problems;
    if (message.size() < 3) return problems;  // the dispatcher reports it
    const QString rest = message.mid(2);
    if (chapter_ == 0 && !nameAsked_ && rest.contains(QStringLiteral("＠"))) {
      problems << QStringLiteral("\"＠\" before the name has been asked for");
    }
    // Lines as written, before "＠" becomes a name of any length.
    const QStringList parts = rest.split(u',');
    if (parts.size() - 1 > kVisibleLines) {
      problems << QStringLiteral("%1 lines; the message window shows %2")
                      .arg(parts.size() - 1)
                      .arg(kVisibleLines);
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
      if (parts[i].size() > kVisibleCharacters) {
        problems << QStringLiteral("line %1 has %2 characters; the message window shows %3")
                        .arg(i)
                        .arg(parts[i].size())
                        .arg(kVisibleCharacters);
      }
    }
    return problems;
  }

  static QStringList SpriteInRoster(const QString& line) {
    if (line.size() < 2) return {};
    try {
      const int16_t code = Abs16(ToInt16(line.mid(2)));
      const GameState& g = Game();
      if (code == 0) return {};
      const int16_t index = SpriteSlotOf(code);
      if (index > g.SpriteMax || g.SpriteIds[static_cast<size_t>(index)] != code) {
        return {QStringLiteral("sprite code %1 is not in the roster").arg(code)};
      }
    } catch (const RuntimeError&) {
      // The dispatcher reports a malformed number.
    }
    return {};
  }

  int chapter_ = 0;
  bool nameAsked_ = false;
};

// The name dialog would wait for the player; the checker answers it with the default.
bool IsNameRequest(const QString& line) {
  return !line.isEmpty() && line[0] == u'C';
}

void CheckChapter(int chapter, Form1& window, LineChecks& checks, QList<StoryFault>& faults) {
  TextFile file;
  const QString path = ChapterScriptPath(static_cast<int16_t>(chapter));
  const QString shown = QStringLiteral("dat/c") + AtLeastTwoDigits(chapter);
  try {
    file.Open(path);
  } catch (const RuntimeError& error) {
    faults << StoryFault{shown, 0, QString(), error.description()};
    return;
  }
  Game().CurChapter = static_cast<int16_t>(chapter);
  checks.StartChapter(chapter);
  while (!file.AtEnd()) {
    const QString line = file.ReadLine();
    for (const QString& problem : checks.Before(line)) {
      faults << StoryFault{shown, file.LineNumber(), line, problem};
    }
    if (IsNameRequest(line)) continue;
    try {
      window.ExecScriptLine(line);
      // Nothing is to read on by itself: the checker goes through every line in turn.
      for (Timer* timer : {window.tm_Start, window.tm_Next, window.tm_Wait, window.tm_Auto}) {
        timer->SetEnabled(false);
      }
    } catch (const RuntimeError& error) {
      faults << StoryFault{
          shown, file.LineNumber(), line,
          QStringLiteral("error %1: %2").arg(error.number()).arg(error.description())};
    }
  }
}

}  // namespace

QString StoryFault::ToString() const {
  return text.isNull() ? QStringLiteral("%1: %2").arg(file, problem)
                       : QStringLiteral("%1:%2: %3: %4").arg(file).arg(line).arg(problem, text);
}

QList<StoryFault> CheckStory(const QString& storyFolder) {
  SetStoryFolder(storyFolder);
  Game() = GameState{};
  Game().KeyColor = Rgb(255, 0, 128);
  ResetSettings();
  Game().MsgSpeed = 3;  // instant: nothing to wait for
  Game().SoundUse = 0;  // sound lines are checked for their files instead of played
  Game().CharaName = kDefaultCharaName;

  QList<StoryFault> faults;
  LineChecks checks;
  auto window = std::make_unique<Form1>();
  for (int chapter = 0; chapter < kChapterCount; ++chapter) {
    CheckChapter(chapter, *window, checks, faults);
  }
  return faults;
}
