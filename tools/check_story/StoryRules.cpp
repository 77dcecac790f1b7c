/*
 * Judges a chapter script line by line against a small model of the stage, the standing message
 * and the running sound. Before picks a handler by the line's first character; the handler returns
 * its problems as text and updates the model that later lines are judged by, so lines must come in
 * script order, with a fresh ChapterRules for each chapter. The sprite check reads the roster from
 * Game(), so the lines ahead must already have been played. What the handlers meet is marked in a
 * StoryCoverage that outlives the chapter, and Unused lists what was never marked.
 */
#include "StoryRules.h"

#include <QFileInfo>
#include <optional>

#include "Cp932.h"
#include "DataPaths.h"
#include "GameState.h"
#include "MessageRules.h"
#include "Numbers.h"
#include "Picture.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "Sound.h"
#include "SpriteRoster.h"
#include "StageGeometry.h"
#include "Timer.h"

namespace {

// Before turns away a character that is not listed here, and Unused reports in this order. A
// command added here also needs a case in Before, or it falls to the default there and is recorded
// as a title command.
const QString kCommands = QStringLiteral("0123456789ABCDE");
const QString kNameMark = QStringLiteral("＠");
constexpr int16_t kPigeon = 300;  // the pigeon on its post, first of the last range of codes

// Who stands behind which sprite codes: the speaker name and the codes of its pictures.
struct CastMember {
  const char16_t* speaker;
  int16_t firstCode;
  int16_t lastCode;
};
// Both ends of a range belong to it, and the ranges do not overlap: 120 is リゼット, while 0 (an empty
// slot) and 300 are nobody here. Speakers are compared as the script writes them, so the first
// entry is "＠" and not the default name.
constexpr CastMember kCast[] = {
    {u"＠", 1, 39},
    {u"ヴィクトル", 40, 99},
    {u"リゼット", 100, 199},
    {u"ベルトラン将軍", 200, 299},
};

// Null means a speaker without pictures of their own; Speaker then has no slot to check them
// against.
const CastMember* CastMemberCalled(const QString& speaker) {
  for (const CastMember& member : kCast) {
    if (speaker == QString::fromUtf16(member.speaker)) return &member;
  }
  return nullptr;
}

bool Plays(const CastMember& member, int16_t code) {
  return code >= member.firstCode && code <= member.lastCode;
}

// The number playing the line would read, or none where reading it raises an error
// (which playing the line reports).
std::optional<int16_t> NumberOf(const QString& text) {
  try {
    return ToInt16(text);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

// Each string must match, letter for letter, what a handler marks, or it is reported as unused for
// good. Some are put together there: "sprite enters " and "slot 2" make one entry. Marks that are
// not listed, such as "pause 3", do no harm.
const QStringList kWantedCases = {
    QStringLiteral("background black 3,-1"),
    QStringLiteral("background white 3,0"),
    QStringLiteral("event opaque"),
    QStringLiteral("event colour-keyed"),
    QStringLiteral("event removed 4,00"),
    QStringLiteral("sprite enters slot 1"),
    QStringLiteral("sprite enters slot 2"),
    QStringLiteral("sprite enters slot 3"),
    QStringLiteral("sprite mirrored slot 1"),
    QStringLiteral("sprite mirrored slot 2"),
    QStringLiteral("sprite mirrored slot 3"),
    QStringLiteral("sprite leaves slot 1"),
    QStringLiteral("sprite leaves slot 2"),
    QStringLiteral("sprite leaves slot 3"),
    QStringLiteral("sprite changes slot 1"),
    QStringLiteral("sprite changes slot 2"),
    QStringLiteral("sprite changes slot 3"),
    QStringLiteral("speaker slot 1"),
    QStringLiteral("speaker slot 2"),
    QStringLiteral("speaker slot 3"),
    QStringLiteral("narration"),
    QStringLiteral("pause 1"),
    QStringLiteral("pause 2"),
    QStringLiteral("roster change"),
    QStringLiteral("roster with 300"),
};

QString CommandUse(QChar command) {
  return QStringLiteral("command ") + command;
}

// An opaque picture is copied to the stage unscaled, from its top left corner: one
// smaller than the stage leaves strips beside it of whatever its picture box held.
QStringList CoversTheStage(const QString& path) {
  try {
    const Picture picture = LoadPicture(path);
    // Both sides have to reach the stage's size; a larger picture passes, as only a short side
    // leaves a strip.
    if (picture.Width() >= kStageWidth && picture.Height() >= kStageHeight) return {};
    return {QStringLiteral("img/%1 is %2 x %3: shown opaque it is not scaled, and the %4 x %5 "
                           "stage shows strips beside it (draw it at the stage's size)")
                .arg(QFileInfo(path).fileName())
                .arg(picture.Width())
                .arg(picture.Height())
                .arg(kStageWidth)
                .arg(kStageHeight)};
  } catch (const RuntimeError&) {
    return {};  // playing the line reports a missing or broken picture
  }
}

}  // namespace

// Walks the two fixed lists and not the set, which has no order of its own, so the report comes
// out in the same order every time.
QStringList StoryCoverage::Unused() const {
  QStringList unused;
  for (const QChar command : kCommands) {
    if (!seen_.contains(CommandUse(command))) unused << CommandUse(command);
  }
  for (const QString& use : kWantedCases) {
    if (!seen_.contains(use)) unused << use;
  }
  return unused;
}

// Keeps a reference to coverage, which must live as long as these rules do.
ChapterRules::ChapterRules(int chapter, StoryCoverage& coverage)
    : chapter_(chapter), coverage_(coverage) {}

QStringList ChapterRules::Before(const QString& line) {
  // Counted before any return, so that empty and ignored lines count too and the numbers quoted in
  // problems match the script, starting at 1.
  ++line_;
  if (line.isEmpty()) return {};
  const QChar command = line[0];
  if (!kCommands.contains(command)) {
    return {QStringLiteral("the player ignores this line")};
  }
  coverage_.Mark(CommandUse(command));
  QStringList problems;
  if (line.contains(QChar::ReplacementCharacter)) {
    problems << QStringLiteral("holds bytes that are not code page 932");
  }
  // A command that stands alone has no separator to check. A wrong separator is reported, but the
  // argument is still judged.
  if (line.size() > 1 && line[1] != u',') {
    problems << QStringLiteral("separator is \"%1\"; write \",\"").arg(line[1]);
  }
  // Empty when the line has fewer than three characters, so every handler has to cope with an
  // empty argument.
  const QString argument = line.mid(2);
  switch (command.unicode()) {
    case u'0':
      return problems << Pause(argument);
    case u'1':
    case u'2':
      return problems << Sound(command.unicode(), argument);
    case u'3':
      return problems << Background(argument);
    case u'4':
      return problems << EventPicture(argument);
    case u'5':
    case u'6':
    case u'7':
      // Turns the command into its slot: '5' gives 1, '6' gives 2 and '7' gives 3.
      return problems << Sprite(command.unicode() - u'4', argument);
    case u'8':
    case u'9':
      return problems << Message(command.unicode(), argument);
    case u'A':
      runOnLine_ = 0;
      Cover(View::kBlackStage);
      return problems;
    case u'B':
      Roster(argument);
      return problems;
    case u'C':
      playing_.clear();  // the name dialog waits for the player
      return problems << NameRequest();
    default:  // D and E
      titles_ += command;
      return problems;
  }
}

QStringList ChapterRules::AtEnd() const {
  QStringList problems;
  // The order counts as well as the number: "ED", "DED" or "D" alone are all reported.
  if (titles_ != QStringLiteral("DE")) {
    problems << QStringLiteral(
                    "the chapter title should be shown once by D and hidden by E "
                    "(found %1)")
                    .arg(titles_.isEmpty() ? QStringLiteral("neither") : titles_);
  }
  if (chapter_ == kPrologue && !nameAsked_) {
    problems << QStringLiteral("the prologue never asks for the name (C)");
  }
  return problems;
}

QStringList ChapterRules::Pause(const QString& argument) {
  // Cleared before the number is read, so even a pause with an unreadable number ends the wait for
  // one after a "9" message.
  runOnLine_ = 0;
  const std::optional<int16_t> seconds = NumberOf(argument);
  if (!seconds) return {};
  coverage_.Mark(QStringLiteral("pause %1").arg(*seconds));
  if (*seconds < 1) return {QStringLiteral("a pause of %1 s does not wait").arg(*seconds)};
  // Pauses add up until the next "2" line sets the sum back: 1 and then 2 make 3000 ms.
  pausedMs_ += *seconds * kMillisecondsPerSecond;
  return {};
}

QStringList ChapterRules::Sound(char16_t command, const QString& argument) {
  if (argument.isEmpty() || argument.contains(u',')) {
    return {QStringLiteral("sound name \"%1\" looks wrong").arg(argument)};
  }
  const QString path = SoundPath(argument);
  if (!QFileInfo(path).isFile()) {
    // Returns with the model untouched: a sound that is not there does not replace the one still
    // running.
    return {QStringLiteral("missing sound snd/%1").arg(argument)};
  }
  // A new sound cuts off one still playing.
  QStringList problems;
  // With a sound of 3500 ms, pauses of 3 s in all fall short and are reported; pauses that match
  // its length exactly pass.
  if (!playing_.isEmpty() && pausedMs_ < playingMs_) {
    problems << QStringLiteral(
                    "cuts off snd/%1 of line %2 after %3 of its %4 ms: pause \"0\" "
                    "before it until it has ended")
                    .arg(playing_)
                    .arg(playingLine_)
                    .arg(pausedMs_)
                    .arg(playingMs_);
  }
  // Holds for a "1" line too: it ends the tracking of the earlier sound and starts none, so its
  // own sound is never reported as cut off.
  playing_.clear();
  if (command == u'2') {
    playing_ = argument;
    playingLine_ = line_;
    playingMs_ = SoundLengthMs(ToCp932(path).constData());
    pausedMs_ = 0;
  }
  return problems;
}

QStringList ChapterRules::Background(const QString& argument) {
  const std::optional<int16_t> n = NumberOf(argument);
  // An unreadable number leaves the view and the slots as they were.
  if (!n) return {};
  if (*n == -1) {
    coverage_.Mark(QStringLiteral("background black 3,-1"));
    Cover(View::kBlackStage);
  } else if (*n == 0) {
    coverage_.Mark(QStringLiteral("background white 3,0"));
    Cover(View::kWhiteStage);
  } else {
    Cover(View::kBackground);
    return CoversTheStage(BackgroundPath(*n));
  }
  return {};
}

QStringList ChapterRules::EventPicture(const QString& argument) {
  const std::optional<int16_t> n = NumberOf(argument);
  if (!n) return {};
  // Taken before Cover below overwrites view_, since both checks ask what was on the stage ahead
  // of this line.
  const bool plain = view_ == View::kBlackStage || view_ == View::kWhiteStage;
  QStringList problems;
  if (*n == 0) {
    coverage_.Mark(QStringLiteral("event removed 4,00"));
    if (plain) problems << QStringLiteral("4,00 on a plain stage brings back an old background");
    Cover(View::kBackground);
    return problems;
  }
  // The sign picks the way of drawing: 12 is opaque and has to cover the stage, -12 is
  // colour-keyed and lets what lies behind show, so its size is not checked.
  const bool keyed = *n < 0;
  coverage_.Mark(keyed ? QStringLiteral("event colour-keyed") : QStringLiteral("event opaque"));
  if (!keyed) problems << CoversTheStage(EventPicturePath(*n));
  if (keyed && plain) {
    problems << QStringLiteral(
        "a colour-keyed event picture on a plain stage brings back "
        "the old background under it");
  }
  Cover(keyed ? View::kKeyedEvent : View::kEvent);
  return problems;
}

QStringList ChapterRules::Sprite(int slot, const QString& argument) {
  const std::optional<int16_t> signedCode = NumberOf(argument);
  // INT16_MIN is left out because its positive value, 32768, does not fit in an int16_t. For the
  // rest the sign only says mirrored, and the code is kept without it.
  if (!signedCode || *signedCode == INT16_MIN) return {};
  const int16_t code = Abs16(*signedCode);
  const QString name = QStringLiteral("slot %1").arg(slot);
  QStringList problems;
  if (view_ != View::kBackground) {
    problems << QStringLiteral(
        "sprite on a stage without its background: the slot would "
        "show the old background");
  }
  // A reference, so that the assignment at the end updates the slot; until then it still holds the
  // previous code, which tells a change from an entrance.
  int16_t& standing = slots_[static_cast<size_t>(slot - 1)];
  if (code == 0) {
    coverage_.Mark(QStringLiteral("sprite leaves ") + name);
  } else {
    const GameState& g = Game();
    const int16_t index = SpriteSlotOf(code);
    // The bound is tested first, so that an index beyond SpriteMax is never looked up.
    if (index > g.SpriteMax || g.SpriteIds[static_cast<size_t>(index)] != code) {
      problems << QStringLiteral("sprite code %1 is not in the roster").arg(code);
    }
    coverage_.Mark(
        (standing ? QStringLiteral("sprite changes ") : QStringLiteral("sprite enters ")) + name);
    if (*signedCode < 0) coverage_.Mark(QStringLiteral("sprite mirrored ") + name);
  }
  // Stored even when a problem was found, so that later balloons are judged by what the script put
  // there.
  standing = code;
  return problems;
}

QStringList ChapterRules::Message(char16_t command, const QString& argument) {
  QStringList problems;
  // Has to come before runOnLine_ is set anew, or a "9" message would be reported as drawn over
  // itself. In a run of "9" lines each one is checked against the one just before it.
  if (runOnLine_ != 0) {
    problems << QStringLiteral(
                    "drawn over the \"9\" message of line %1 (put a pause \"0\" "
                    "between them)")
                    .arg(runOnLine_);
  }
  runOnLine_ = command == u'9' ? line_ : 0;
  if (command == u'8') playing_.clear();     // the player reads it at a pace of their own
  if (argument.size() < 3) return problems;  // playing it reports this
  problems << MessageLayoutProblems(argument);
  if (chapter_ == kPrologue && !nameAsked_ && argument.contains(kNameMark)) {
    problems << QStringLiteral("\"＠\" before the name has been asked for");
  }
  const std::optional<int16_t> position = NumberOf(argument.left(1));
  if (!position) return problems;
  // For "2,リゼット,はい" the position is 2 and the speaker is リゼット, the first field after the
  // separator.
  return problems << Speaker(*position, argument.mid(2).section(u',', 0, 0));
}

QStringList ChapterRules::Speaker(int position, const QString& speaker) {
  const CastMember* member = CastMemberCalled(speaker);
  if (position == 0) {
    if (speaker.isEmpty()) coverage_.Mark(QStringLiteral("narration"));
    // Balloon 0 is also right for a voice from elsewhere, so a named speaker is reported only when
    // one of their pictures stands in a slot.
    const bool onStage = member && view_ == View::kBackground &&
                         std::any_of(slots_.begin(), slots_.end(),
                                     [&](int16_t code) { return Plays(*member, code); });
    if (onStage)
      return {speaker + QStringLiteral(" stands on the stage; point the balloon at them")};
    return {};
  }
  if (position < 1 || position > 3) {
    return {QStringLiteral("balloon slot %1; use 1 to 3, or 0 for narration").arg(position)};
  }
  if (speaker.isEmpty()) {
    return {QStringLiteral("narration with its balloon at slot %1, as if someone there spoke: "
                           "write 0")
                .arg(position)};
  }
  coverage_.Mark(QStringLiteral("speaker slot %1").arg(position));
  if (!member) return {};
  // The view is asked as well as the slot, because Sprite fills a slot even on a stage without its
  // background. There the speaker counts as facing nobody.
  const int16_t standing =
      view_ == View::kBackground ? slots_[static_cast<size_t>(position - 1)] : int16_t{0};
  // リゼット at slot 2 passes while 120 stands there and is reported while 45 does. An empty slot
  // holds 0, which is in no range, so it is reported too.
  if (Plays(*member, standing)) return {};
  return {QStringLiteral("%1 speaks from slot %2, where %3 stands")
              .arg(speaker)
              .arg(position)
              .arg(standing ? SpriteFileName(standing) : QStringLiteral("nobody"))};
}

void ChapterRules::Roster(const QString& argument) {
  // Neither the first roster of a chapter nor a repeat of the same text counts as a change.
  if (!roster_.isEmpty() && argument != roster_) coverage_.Mark(QStringLiteral("roster change"));
  roster_ = argument;
  for (const QString& item : argument.split(u',')) {
    const std::optional<int16_t> code = NumberOf(item);
    if (code && (*code == kPigeon || *code == -kPigeon))
      coverage_.Mark(QStringLiteral("roster with 300"));
  }
}

QStringList ChapterRules::NameRequest() {
  QStringList problems;
  if (chapter_ != kPrologue || nameAsked_) {
    problems << QStringLiteral("the name is asked for once, in the prologue");
  }
  // Set even when the request is out of place, so that a second one is reported and "＠" is
  // accepted from here on.
  nameAsked_ = true;
  return problems;
}

// Every change of the whole stage goes through here and empties the slots, so a sprite placed
// afterwards counts as entering and must be placed again before its speaker gets a balloon.
void ChapterRules::Cover(View view) {
  view_ = view;
  slots_ = {};
}
