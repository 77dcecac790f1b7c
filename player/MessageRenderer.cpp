#include "MessageRenderer.h"

#include <utility>

#include "Cp932.h"
#include "Events.h"
#include "GameState.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "StageGeometry.h"
#include "Surface.h"

namespace {

constexpr int16_t kBalloonInset = 10;
constexpr int16_t kPausePerSpeedStep = 50;

const QString kNameMark = QStringLiteral("＠");

// The pause after each character: 50, 100 or 150 ms for speeds 0 to 2. Speeds from 3 up
// have none; so has a speed below 0, which only a hand-edited store can give.
int CharacterPause(int16_t speed) {
  if (speed >= TypingSpeed::kInstant) return 0;
  return Mul16(Add16(speed, 1), kPausePerSpeedStep);
}

// What is shown anew after a character is drawn: the whole of its cell, as far as the text
// area reaches, when it changed anything. The pixels of the cell it left alone are shown as
// they were, and the cells of a line meet edge to edge, so that the window's backing store,
// which keeps every piece it has sent the X server until one is drawn again, keeps one
// piece a line rather than a growing list of a piece a character.
QRect ShownAnew(const QRect& painted, int x, int top) {
  if (painted.isEmpty()) return painted;
  const QRect cell = QRect(x, top, kCellWidth, kLineHeight) &
                     QRect(QPoint(0, 0), QPoint(kTextClipRight - 1, kTextClipBottom - 1));
  return painted | cell;
}

void TypeLine(MessageWindow& window, const QString& line, int16_t top) {
  int16_t x = 0;
  // At the instant speed nothing runs and nothing pauses between the characters of a line,
  // so the player cannot see it grow: what the line drew is shown in one repaint before
  // events run, rather than one repaint, and one round to the X server, a character.
  QRect unshown;
  for (const QChar c : line) {
    // Each character is converted on its own: a character outside code page 932 becomes
    // "?" and cannot swallow its neighbour.
    const QByteArray bytes = ToCp932(c);
    GdiRect clip{x, top, kTextClipRight, kTextClipBottom};
    QRect painted;
    DrawTextA(window.text.hDC(), bytes.constData(), -1, &clip, 0, &painted);
    unshown |= ShownAnew(painted, x, top);
    x = Add16(x, kCellWidth);
    const int16_t speed = Game().MsgSpeed;
    if (speed < TypingSpeed::kInstant) {
      // On screen before the pause, so that the player sees it during the pause.
      window.text.Refresh(std::exchange(unshown, QRect()));
      Sleep(CharacterPause(speed));
      window.letEventsThrough();
    }
  }
  window.text.Refresh(unshown);
  if (Game().MsgSpeed >= TypingSpeed::kInstant) window.letEventsThrough();
}

}  // namespace

QStringList MessageParts(const QString& partsText, const QString& name) {
  QStringList parts = partsText.split(u',');
  for (QString& part : parts) part.replace(kNameMark, name);
  return parts;
}

int16_t BalloonLeft(int16_t position) {
  return Add16(Mul16(Sub16(position, 1), kSlotWidth), kBalloonInset);
}

Message ReadMessage(const QString& text, const QString& name) {
  Message message;
  message.position = ToInt16(text.left(1));
  // A text of fewer than three characters has no parts at all, not even an empty
  // speaker; that is found only when the speaker is wanted, after the marker has moved.
  message.hasParts = text.size() >= 3;
  if (!message.hasParts) return message;
  QStringList parts = MessageParts(text.mid(2), name);
  message.speaker = parts.takeFirst();
  message.lines = std::move(parts);
  return message;
}

void TypeMessage(MessageWindow& window, const Message& message) {
  window.showBalloonMarker(BalloonLeft(message.position));
  if (!message.hasParts) {
    throw RuntimeError(RuntimeError::kSubscript,
                       QStringLiteral("メッセージに話し手の名前がありません。"));
  }
  window.setSpeaker(message.speaker);
  window.letEventsThrough();
  for (qsizetype i = 0; i < message.lines.size(); ++i) {
    TypeLine(window, message.lines[i], Mul16(Narrow16(i), kLineHeight));
  }
}

void TypeMessage(MessageWindow& window, const QString& text) {
  TypeMessage(window, ReadMessage(text, Game().CharaName));
}

QString SpokenText(const Message& message) {
  const QString lines = message.lines.join(u'\n');
  if (message.speaker.isEmpty()) return lines;
  return message.speaker + u'「' + lines + u'」';
}
